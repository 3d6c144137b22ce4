// The console's statement splitter: where a ';' ends a statement and where it does not.
#include "backoffice/dorek/sql_statements.h"

#include <QStringList>

#include <gtest/gtest.h>

using molvet::maintenance::splitStatements;

// Each row is split once and compared with the whole list it should give, so a row checks the
// number of statements, their order and their trimmed text. Fragments that hold only blanks,
// semicolons or comments yield no entry at all.
TEST(SqlStatements, SplitsWhereASemicolonEndsAStatement) {
    struct Case {
        const char *name;
        // The text is written with C++ escapes: \\' reaches the splitter as one backslash and a
        // quote. After an E prefix that quote stays inside the text; in a plain text it closes it,
        // so the next ';' splits.
        const char *text;
        QStringList statements;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"blanks and bare semicolons", "  ;\n ; ;", {}},
        {"two statements, the last without ';'", "SELECT 1; SELECT 2", {"SELECT 1", "SELECT 2"}},
        {"';' in a text",
         "INSERT INTO mesaj VALUES ('a;b'); SELECT 2",
         {"INSERT INTO mesaj VALUES ('a;b')", "SELECT 2"}},
        {"doubled quote in a text", "SELECT 'it''s; ok'; SELECT 2", {"SELECT 'it''s; ok'", "SELECT 2"}},
        {"escape string", "SELECT E'a\\';b'; SELECT 2", {"SELECT E'a\\';b'", "SELECT 2"}},
        {"backslash in a plain text", "SELECT 'a\\'; SELECT 2", {"SELECT 'a\\'", "SELECT 2"}},
        {"quoted names",
         "SELECT \"a;b\", `c;d`, [e;f] FROM t; SELECT 2",
         {"SELECT \"a;b\", `c;d`, [e;f] FROM t", "SELECT 2"}},
        {"line comment", "-- one; two\nSELECT 1; -- three;\nSELECT 2", {"SELECT 1", "SELECT 2"}},
        {"comment only", "-- nothing here;", {}},
        {"block comment", "/* a; b */ SELECT 1; SELECT /* c; */ 2", {"SELECT 1", "SELECT   2"}},
        {"comment marks in a text", "SELECT '--x', '/*y'; SELECT 2", {"SELECT '--x', '/*y'", "SELECT 2"}},
        {"trigger body whole",
         "CREATE TRIGGER t AFTER INSERT ON mesaj BEGIN UPDATE a SET b = 1; DELETE FROM c; END; SELECT 2",
         {"CREATE TRIGGER t AFTER INSERT ON mesaj BEGIN UPDATE a SET b = 1; DELETE FROM c; END", "SELECT 2"}},
        {"CASE ... END inside a trigger body",
         "CREATE TEMP TRIGGER t AFTER INSERT ON m BEGIN UPDATE a SET b = CASE WHEN 1 THEN 2 END; DELETE FROM c; END;"
         "SELECT 2",
         {"CREATE TEMP TRIGGER t AFTER INSERT ON m BEGIN UPDATE a SET b = CASE WHEN 1 THEN 2 END; DELETE FROM c; END",
          "SELECT 2"}},
        {"BEGIN outside a body is a statement",
         "BEGIN; INSERT INTO a VALUES (1); END;",
         {"BEGIN", "INSERT INTO a VALUES (1)", "END"}},
        {"dollar-quoted function body",
         "CREATE OR REPLACE FUNCTION f() RETURNS trigger AS $$ BEGIN x; RETURN NEW; END; $$ LANGUAGE plpgsql; SELECT 2",
         {"CREATE OR REPLACE FUNCTION f() RETURNS trigger AS $$ BEGIN x; RETURN NEW; END; $$ LANGUAGE plpgsql",
          "SELECT 2"}},
        {"tagged dollar quote and a parameter", "SELECT $q$a;b$q$, $1; SELECT 2", {"SELECT $q$a;b$q$, $1", "SELECT 2"}},
        {"GO on a line of its own", "SELECT 1\n  go  \nSELECT 2\nGO", {"SELECT 1", "SELECT 2"}},
        {"GO inside a line is a word", "SELECT go FROM t; SELECT 2", {"SELECT go FROM t", "SELECT 2"}},
        {"unclosed text runs to the end", "SELECT 'a; SELECT 2", {"SELECT 'a; SELECT 2"}},
        {"words that only contain a keyword",
         "UPDATE t SET begin_at = 1, endx = 2; SELECT 2",
         {"UPDATE t SET begin_at = 1, endx = 2", "SELECT 2"}},
    };
    for (const Case &c : cases) {
        // The row's name is added to a failure message and dropped again at the end of the
        // iteration.
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(splitStatements(QString::fromUtf8(c.text)), c.statements);
    }
}
