-- The settings window's keys: a timed item is found by its product name, so the name is unique.
CREATE UNIQUE INDEX ux_q_oyun_oyun ON Q_oyun (oyun);
