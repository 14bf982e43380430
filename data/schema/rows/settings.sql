-- The settings row, the first workstation, the work types and the report catalogue rows.
--
-- authored: the settings row's application version ("1.00.0", this program's version) and receipt
-- text (one blank), and the workstation row (code 1, no printer, no previous context), which a new
-- installation needs before its first login. The other values of the settings row are the ones
-- the upgrades give it: layout version 4, marker "0039", update check on weekly from the day of
-- creation, the cover-package check on, the mail defaults (port 25, time-out 60, sender "email",
-- display name "StatusBar"). The work types and the last five report rows (520, 517, 518, 709,
-- 524, in the order the upgrade adds them) are the system's own.
-- authored: the report rows before them, one per report the report window serves, in the order
-- and with the titles a clerk finds in the menus: the fixed titles of 200 "Συμβάσεις
-- Εργαζομένων" and 404 "Κατάσταση Προσωπικού και Ωρών Εργασίας" (the main window looks for
-- them), the others written for this program; the forms (group 7) flagged ScriptFrm.
-- The supervisor user is not here: its security code is chosen when the folder is created.

INSERT INTO System (Id, UpdateVersion, CheckVersion, WhichApplication, IsPrivateSchool, AppVersion,
                    ReceiptText, AccountantText, AU_Checked, AU_Date, AU_Schedule,
                    CheckCoverPackCode, FMYIsGlobal, IncludeSuspend, SMTPServer, SMTPServerPort,
                    SMTPConnectTimeout, SMTPServerAuthenticate, SMTPServerUsername,
                    SMTPServerPassword, emailFrom, emailFromDisplayName, emailBcc, emailSendCopies)
VALUES (1, 4, '0039', NULL, 0, '1.00.0',
        ' ', NULL, -1, date('now', 'localtime'), 1,
        -1, 0, 0, '', 25,
        60, 0, '',
        '', 'email', 'StatusBar', 'email', 0);

INSERT INTO Stations (Id, Code, Description, DefaultPrinter, Used, PreviousCompanyId, PreviousUser,
                      PreviousPayTermId)
VALUES (1, 1, 'Σταθμός Εργασίας 1', ' ', 0, 0, 0, 0);

INSERT INTO WorkTypes (Id, WorkTypeCode, WorkTypeDescription, WorkTypeAmnt, WorkTypeType) VALUES
    (1, 'ΕΡΓΑΣΙΑ', 'ΕΡΓΑΣΙΑ', 0, 'ΕΡΓ'),
    (2, 'ΤΗΛΕΡΓΑΣΙΑ', 'ΤΗΛΕΡΓΑΣΙΑ', 0, 'ΤΗΛ'),
    (3, 'ΜΗ ΕΡΓΑΣΙΑ', 'ΜΗ ΕΡΓΑΣΙΑ', 0, 'ΜΕ'),
    (4, 'ΑΝΑΠ./ΡΕΠ.', 'ΑΝΑΠΑΥΣΗ / ΡΕΠΟ', 0, 'ΑΝ');

INSERT INTO Scripts (Id, ScriptObject, ScriptMenu, ScriptNo, ScriptOrderNo, ScriptSystem,
                     ScriptTitle, ScriptStatistic, ScriptFrm) VALUES
    (1, 'Teachers', 1, 0, 1, -1, 'Κατάλογος Εργαζομένων', 0, 0),
    (2, 'Teachers', 1, 1, 2, -1, 'Ονομαστική Κατάσταση Εργαζομένων', 0, 0),
    (3, 'Teachers', 1, 2, 3, -1, 'Κατάσταση Στοιχείων Εργαζομένων', 0, 0),
    (4, 'Teachers', 2, 0, 1, -1, 'Συμβάσεις Εργαζομένων', 0, 0),
    (5, 'Teachers', 3, 0, 1, -1, 'Κινήσεις Δανείων/Προκαταβολών', 0, 0),
    (6, 'Teachers', 3, 1, 2, -1, 'Υπόλοιπα Δανείων/Προκαταβολών', 0, 0),
    (7, 'Teachers', 4, 0, 1, -1, 'Συμφωνηθείσες - Πραγματοποιηθείσες Ώρες ανά Σύμβαση', 0, 0),
    (8, 'Teachers', 4, 1, 2, -1, 'Συμφωνηθείσες - Πραγματοποιηθείσες Ώρες ανά Ημέρα', 0, 0),
    (9, 'Teachers', 4, 2, 3, -1, 'Ώρες και Ποσά Μήνα', 0, 0),
    (10, 'Teachers', 4, 3, 4, -1, 'Εβδομαδιαίο Ωρολόγιο Πρόγραμμα', 0, 0),
    (11, 'Teachers', 4, 4, 5, -1, 'Κατάσταση Προσωπικού και Ωρών Εργασίας', 0, 0),
    (12, 'Teachers', 4, 6, 6, -1, 'Μηνιαίο Φύλλο Ωρών', 0, 0),
    (13, 'Teachers', 5, 4, 1, -1, 'Μισθολογική Κατάσταση ανά Σύμβαση', 0, 0),
    (14, 'Teachers', 5, 5, 2, -1, 'Μισθολογική Κατάσταση', 0, 0),
    (15, 'Teachers', 5, 6, 3, -1, 'Κατάσταση Πληρωμής', 0, 0),
    (16, 'Teachers', 5, 7, 4, -1, 'Πληρωτέα Ποσά Μήνα', 0, 0),
    (17, 'Teachers', 5, 8, 5, -1, 'Κατάσταση Ασφάλισης ανά Σύμβαση', 0, 0),
    (18, 'Teachers', 5, 9, 6, -1, 'Κατάσταση Ασφαλισμένων', 0, 0),
    (19, 'Teachers', 5, 10, 7, -1, 'Εισφορές Επικουρικών Ταμείων', 0, 0),
    (20, 'Teachers', 5, 12, 8, -1, 'Εισφορές Κύριας Ασφάλισης', 0, 0),
    (21, 'Teachers', 5, 13, 9, -1, 'Κατάσταση Παρακρατούμενου Φόρου', 0, 0),
    (22, 'Teachers', 5, 14, 14, -1, 'Οριστική Δήλωση Φόρου Μισθωτών Υπηρεσιών', 0, 0),
    (23, 'Teachers', 7, 0, 1, -1, 'Σύμβαση Εργασίας', 0, -1),
    (24, 'Teachers', 7, 1, 2, -1, 'Βεβαίωση Παραλαβής', 0, -1),
    (25, 'Teachers', 7, 2, 3, -1, 'Αναγγελία Πρόσληψης', 0, -1),
    (26, 'Teachers', 7, 3, 4, -1, 'Βεβαίωση Εργοδότη Ορισμένου Χρόνου', 0, -1),
    (27, 'Teachers', 7, 4, 5, -1, 'Βεβαίωση Εργοδότη', 0, -1),
    (28, 'Teachers', 7, 5, 6, -1, 'Δήλωση Μερικής Απασχόλησης / Σύμβαση Ορισμένου Χρόνου', 0, -1),
    (29, 'Teachers', 7, 7, 8, -1, 'Γνωστοποίηση Οικειοθελούς Αποχώρησης', 0, -1),
    (30, 'Teachers', 7, 8, 9, -1, 'Καταγγελία Σύμβασης Εργασίας', 0, -1),
    (31, 'Teachers', 7, 10, 10, -1, 'Εκκαθαριστικό Σημείωμα Αποδοχών', 0, -1),
    (32, 'Teachers', 7, 11, 11, -1, 'Απόδειξη Πληρωμής', 0, -1),
    (33, 'Teachers', 7, 12, 12, -1, 'Βεβαίωση Αποδοχών', 0, -1),
    (34, 'Teachers', 7, 20, 13, -1, 'Αναλυτική Περιοδική Δήλωση', 0, -1),
    (35, 'Teachers', 7, 22, 14, -1, 'Βεβαίωση Χρόνου Ασφάλισης', 0, -1),
    (36, 'Teachers', 5, 20, 11, -1, 'Λογιστικό Άρθρο', 0, 0),
    (37, 'Teachers', 5, 17, 12, -1, 'Βιβλίο Αδειών', 0, 0),
    (38, 'Teachers', 5, 18, 13, -1, 'Κατάσταση Επιχορηγούμενων Μισθωτών', 0, 0),
    (39, 'Teachers', 7, 9, 7, -1, 'Γνωστοποίηση Συμβάσεων Μερικής Απασχόλησης', 0, 0),
    (40, 'Teachers', 5, 24, 10, -1, 'Δήλωση Απόδοσης Παρακρατούμενων Φόρων', 0, 0);
