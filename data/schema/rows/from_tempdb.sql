-- Fills the insurance code tables and the authorities' code lists of a new main database from the
-- source lists of tempDB.db, attached as "tempdb": the same columns that the reload copies.

INSERT INTO Osyk_Kad (Code, Description) SELECT Field1, Field2 FROM tempdb.Dn_kad;
INSERT INTO Osyk_Eid (Code, Description) SELECT Field1, Field2 FROM tempdb.Dn_eid;
INSERT INTO Osyk_Kpk (Code, Description, cPRC, mPRC, aPRC, DateFrom)
    SELECT Field1, Field2, Field3, Field4, Field5, Field6 FROM tempdb.Dn_kpk;
INSERT INTO Osyk_All (Kad_Code, Eid_Code, Kpk_Code, DateFrom, DateTo)
    SELECT Field1, Field2, Field3, Field4, Field5 FROM tempdb.Dn_kadeidkpk;
INSERT INTO Osyk_Spc (Eid_Code, OldKpk_Code, NewKpk_Code, DateFrom, DateTo)
    SELECT Field1, Field2, Field3, Field4, Field5 FROM tempdb.Dn_Spc;
INSERT INTO Osyk_Spcdesc (Eid_Code, Description) SELECT Field1, Field2 FROM tempdb.Dn_Spc_desc;

INSERT INTO Nationality (Code, Description) SELECT Code, Description FROM tempdb.Nationality;
INSERT INTO EducationLevel (Code, Description) SELECT Code, Description FROM tempdb.EducationLevel;
INSERT INTO Oaed (Code, Description) SELECT Code, Description FROM tempdb.Oaed;
INSERT INTO OaedProgram (Code, Description) SELECT Code, Description FROM tempdb.OaedProgram;
INSERT INTO Sepe (Code, Description) SELECT Code, Description FROM tempdb.Sepe;
INSERT INTO KadDoy (Code, Description) SELECT Code, Description FROM tempdb.KadDoy;
INSERT INTO Speciality (Code, Description) SELECT Code, Description FROM tempdb.Speciality;
INSERT INTO KalRegion (Code, Description) SELECT Code, Description FROM tempdb.KalRegion;
INSERT INTO KalRegionalUnity (Code, Description, RegionCode)
    SELECT Code, Description, RegionCode FROM tempdb.KalRegionalUnity;
INSERT INTO KalMunicipality (Code, Description, RegionalUnityCode)
    SELECT Code, Description, RegionalUnityCode FROM tempdb.KalMunicipality;
INSERT INTO KalCommunity (Code, Description, MunicipalityCode)
    SELECT Code, Description, MunicipalityCode FROM tempdb.KalCommunity;
