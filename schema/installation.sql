-- Settings of the installation that are not per hall or per terminal: the service code (stored only
-- as a salted hash) and the first administrator's code.
CREATE TABLE Q_kurulum (
    anahtar VARCHAR(50) PRIMARY KEY,
    deger VARCHAR(200) DEFAULT ''
);
