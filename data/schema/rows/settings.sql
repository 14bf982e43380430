-- The settings row, the first workstation, the work types and the report catalogue rows.
--
-- authored: the settings row's application version ("1.00.0", this program's version) and receipt
-- text (one blank), and the workstation row (code 1, no printer, no previous context), which a new
-- installation needs before its first login. The other values of the settings row are the ones
-- the upgrades give it: layout version 4, marker "0036", update check on weekly from the day of
-- creation, the cover-package check on, the mail defaults (port 25, time-out 60, sender "email",
-- display name "StatusBar"). The work types and report rows are the system's own.
-- The supervisor user is not here: its security code is chosen when the folder is created.

INSERT INTO System (Id, UpdateVersion, CheckVersion, WhichApplication, IsPrivateSchool, AppVersion,
                    ReceiptText, AccountantText, AU_Checked, AU_Date, AU_Schedule,
                    CheckCoverPackCode, FMYIsGlobal, IncludeSuspend, SMTPServer, SMTPServerPort,
                    SMTPConnectTimeout, SMTPServerAuthenticate, SMTPServerUsername,
                    SMTPServerPassword, emailFrom, emailFromDisplayName, emailBcc, emailSendCopies)
VALUES (1, 4, '0036', NULL, 0, '1.00.0',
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
                     ScriptTitle) VALUES
    (1, 'Teachers', 5, 20, 11, -1, 'Λογιστικό Άρθρο'),
    (2, 'Teachers', 5, 17, 12, -1, 'Βιβλίο Αδειών'),
    (3, 'Teachers', 5, 18, 13, -1, 'Κατάσταση Επιχορηγούμενων Μισθωτών'),
    (4, 'Teachers', 7, 9, 7, -1, 'Γνωστοποίηση Συμβάσεων Μερικής Απασχόλησης'),
    (5, 'Teachers', 5, 24, 10, -1, 'Δήλωση Απόδοσης Παρακρατούμενων Φόρων');
