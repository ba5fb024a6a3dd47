-- The sensor and unit database: sensor calibrations, displayed units, base-unit conversions
-- and unit texts. Created once in the program home's DATABASE folder and opened read-only.
--
-- Base units 20 (temperature) and 30 (speed in km/h) are converted by the unit system, not by
-- FW_CONVERSIONI_UNITABASE. A displayed unit shows the text of the base unit it belongs to, so
-- each label has a base unit of its own (100 -> 20 "°C", 102 -> 21 "°F", 201 -> 30 "km/h",
-- 203 -> 31 "mph").

CREATE TABLE FW_SENSORI (
  CODICE_SENSORE INTEGER NOT NULL,
  CODICE_UNITMIS_BASE INTEGER NOT NULL,
  FUNZIONE_O_SPEZZATA INTEGER NOT NULL,
  COEFF_A4 REAL NOT NULL DEFAULT 0,
  COEFF_A3 REAL NOT NULL DEFAULT 0,
  COEFF_A2 REAL NOT NULL DEFAULT 0,
  COEFF_A1 REAL NOT NULL DEFAULT 0,
  COEFF_A0 REAL NOT NULL DEFAULT 0);

CREATE TABLE FW_UNITAMISURA_VISUALIZ (
  CODICE_UNITA_VISUALIZZATA INTEGER NOT NULL,
  CODE_UNITAMISURA_BASE INTEGER NOT NULL);

CREATE TABLE FW_CONVERSIONI_UNITABASE (
  CODE_UNITAMIS_BASE_IN INTEGER NOT NULL,
  CODE_UNITAMIS_BASE_OUT INTEGER NOT NULL,
  COEFF_A1 REAL NOT NULL,
  COEFF_A0 REAL NOT NULL);

CREATE TABLE FW_UNITABASE (
  CODICE_UNITA_BASE INTEGER NOT NULL,
  STRINGA_UNITAMISURA TEXT COLLATE NOCASE NOT NULL);

CREATE TABLE TAB_PUNTI_SPEZZATE (
  CODE_SPEZZATA INTEGER NOT NULL,
  ORDINAMENTO_PUNTI INTEGER NOT NULL,
  ASCISSA_PUNTO INTEGER NOT NULL,
  ORDINATA_PUNTO INTEGER NOT NULL);

INSERT INTO FW_UNITABASE (CODICE_UNITA_BASE, STRINGA_UNITAMISURA) VALUES
  (10, 'rpm'),
  (20, '°C'),
  (21, '°F'),
  (30, 'km/h'),
  (31, 'mph'),
  (40, 'm/s²'),
  (41, 'g'),
  (50, 'bar'),
  (51, 'PSI'),
  (60, 'rad'),
  (61, '°'),
  (70, 'rad/s'),
  (71, '°/sec'),
  (80, '#'),
  (90, 'V');

-- Displayed-unit codes: the unit system's temperature (100, 102) and speed (201, 203) codes,
-- and one code per other label.
INSERT INTO FW_UNITAMISURA_VISUALIZ (CODICE_UNITA_VISUALIZZATA, CODE_UNITAMISURA_BASE) VALUES
  (100, 20),
  (102, 21),
  (201, 30),
  (203, 31),
  (401, 40),
  (405, 41),
  (500, 50),
  (502, 51),
  (600, 60),
  (601, 61),
  (1100, 70),
  (1101, 71),
  (800, 80),
  (900, 90),
  (1000, 10);

INSERT INTO FW_CONVERSIONI_UNITABASE (CODE_UNITAMIS_BASE_IN, CODE_UNITAMIS_BASE_OUT, COEFF_A1, COEFF_A0) VALUES
  (40, 41, 0.10197162, 0),
  (41, 40, 9.80665, 0),
  (50, 51, 14.5039, 0),
  (51, 50, 0.068947573, 0),
  (60, 61, 57.29578, 0),
  (61, 60, 0.017453292, 0),
  (70, 71, 57.29578, 0),
  (71, 70, 0.017453292, 0);

-- The GPS channels: polynomials that undo the raw encoding of the merged GPS samples
-- (speed 36 x m/s = 0.1 km/h a count; accelerations 160 x (m/s² + 100); slope 10000 x (rad + pi/2);
-- heading 5000 x (rad + pi); turn rate 2500 x (rad/s + 2 pi); satellites as counted).
INSERT INTO FW_SENSORI (CODICE_SENSORE, CODICE_UNITMIS_BASE, FUNZIONE_O_SPEZZATA,
                        COEFF_A4, COEFF_A3, COEFF_A2, COEFF_A1, COEFF_A0) VALUES
  (3001, 30, 1, 0, 0, 0, 0.1, 0),
  (600, 80, 1, 0, 0, 0, 1, 0),
  (3003, 40, 1, 0, 0, 0, 0.00625, -100),
  (3004, 40, 1, 0, 0, 0, 0.00625, -100),
  (3005, 60, 1, 0, 0, 0, 0.0001, -1.5707964),
  (3006, 60, 1, 0, 0, 0, 0.0002, -3.1415927),
  (3007, 70, 1, 0, 0, 0, 0.0004, -6.2831855);

-- Logger sensors converted by the routine of their code (curve kind 0), in the units those
-- routines give without the imperial, Fahrenheit and PSI switches.
INSERT INTO FW_SENSORI (CODICE_SENSORE, CODICE_UNITMIS_BASE, FUNZIONE_O_SPEZZATA) VALUES
  (0, 10, 0), (77, 10, 0),
  (1, 30, 0), (38, 30, 0), (93, 30, 0),
  (5, 20, 0), (45, 20, 0), (55, 20, 0), (59, 20, 0), (60, 20, 0), (61, 20, 0), (75, 20, 0),
  (81, 20, 0), (82, 20, 0), (83, 20, 0), (85, 20, 0), (88, 20, 0), (91, 20, 0), (92, 20, 0),
  (95, 20, 0), (96, 20, 0),
  (52, 50, 0), (53, 50, 0), (84, 50, 0), (87, 50, 0), (89, 50, 0), (94, 50, 0), (97, 50, 0),
  (10, 41, 0), (11, 41, 0), (78, 41, 0), (79, 41, 0), (198, 41, 0), (405, 41, 0),
  (42, 71, 0),
  (68, 90, 0), (76, 90, 0),
  (67, 80, 0), (90, 80, 0), (99, 80, 0), (104, 80, 0);
