// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "databases/connection_string.h"
#include "databases/dialect/dialect.h"
#include "stockbook/platform/error.h"

namespace stockbook::databases {
namespace {

TEST(ConnectionString, FindsSettingsIgnoringTheCaseOfTheirNames) {
  const ConnectionString settings("Provider=Stockbook.Embedded; data SOURCE = /a b/c.db ;;Dialect=SQL;");
  EXPECT_EQ(settings.Find("Data Source"), "/a b/c.db");
  EXPECT_EQ(settings.Find("provider"), "Stockbook.Embedded");
  EXPECT_EQ(settings.Find("Password"), std::nullopt);
}

TEST(ConnectionString, TakesTheLastOfSeveral) { EXPECT_EQ(ConnectionString("a=1;A=2").Find("a"), "2"); }

TEST(ConnectionString, ReadsQuotedValues) {
  const ConnectionString settings(R"(a="x;y ""z""" ; b='it''s' ;d=plain "quote")");
  EXPECT_EQ(settings.Find("a"), "x;y \"z\"");
  EXPECT_EQ(settings.Find("b"), "it's");
}

TEST(ConnectionString, KeepsEmptyValuesAndValuesWithEqualsSigns) {
  const ConnectionString settings("a=;b=c=d");
  EXPECT_EQ(settings.Find("a"), "");
  EXPECT_EQ(settings.Find("b"), "c=d");
}

TEST(ConnectionString, NamesThePlaceOfWhatItCannotRead) {
  for (const char* text : {"nonsense", "a=1;b;c=2", "=x", "a=\"open", "a=\"x\"y;b=1"}) {
    try {
      ConnectionString settings(text);
      ADD_FAILURE() << text;
    } catch (const platform::Error& error) {
      EXPECT_NE(std::string(error.what()).find("连接字符串第 "), std::string::npos) << text;
    }
  }
}

TEST(ConnectionString, WritesWhatReadsAsTheSameSettings) {
  for (const char* value :
       {"plain", "", " blanks ", "semi;colon", "\"quoted\"", "it's", "'", "{braces}", "a=b", "\"\"\";"}) {
    ConnectionString settings("Provider=Postgres;Password=old;PASSWORD=older");
    settings.Set("password", value);
    const ConnectionString again(settings.Text());
    EXPECT_EQ(again.Find("Password"), value);
    EXPECT_EQ(again.settings(), settings.settings()) << settings.Text();
    EXPECT_EQ(again.settings().size(), 2U);
  }
}

TEST(WithoutPassword, LeavesAStringWithoutOneAsItIs) {
  for (const char* text : {"", " Provider = Stockbook.Embedded ;;Data Source='a b.db'", "Data Source=/pwd=1/a.db"})
    EXPECT_EQ(WithoutPassword(text), text);
}

TEST(WithoutPassword, RemovesEveryKindOfPassword) {
  for (const char* secret : {"Password=s3cret", "pwd=s3cret", "sslpassword=\"s3cret;x\"", "PASSWORD='s3cret'",
                             "dbname=postgresql://me:s3cret@host/stock", "Options=\"DSN=a;PWD = s3cret\""}) {
    EXPECT_EQ(WithoutPassword("Provider=Odbc;" + std::string(secret) + ";Database=stock"),
              "Provider=Odbc;Database=stock");
  }
  EXPECT_EQ(WithoutPassword("Password=a;Host=h;Password=b"), "Host=h");
}

TEST(WithoutPassword, LeavesThePasswordNoSayInTheDialect) {
  EXPECT_EQ(DialectOf(WithoutPassword("Provider=Postgres;Password=MySQL;Host=h")), Dialect::kDesktop);
  EXPECT_EQ(DialectOf(WithoutPassword("Provider=Postgres;Password=x;Dialect=SQL")), Dialect::kServer);
}

TEST(ConnectionString, ReadsDriversValuesInBracesAsOne) {
  const ConnectionString settings("Driver={Some Driver; 18};UID={a;b}}c};x={;y=1");
  EXPECT_EQ(settings.Find("Driver"), "{Some Driver; 18}");
  EXPECT_EQ(settings.Find("UID"), "{a;b}}c}");
  EXPECT_EQ(settings.Find("x"), "{") << "a brace that nothing closes is a character like any other";
  EXPECT_EQ(settings.Find("y"), "1");
}

TEST(DialectOf, IsTheServersWhereSqlStandsAnywhereInCapitals) {
  EXPECT_EQ(DialectOf("Provider=Stockbook.Embedded;Data Source=a.db"), Dialect::kDesktop);
  EXPECT_EQ(DialectOf("Provider=Stockbook.Embedded;Dialect=SQL;Data Source=a.db"), Dialect::kServer);
  EXPECT_EQ(DialectOf("Provider=Stockbook.Embedded;Dialect=sql;Data Source=a.db"), Dialect::kDesktop);
  EXPECT_EQ(DialectOf("Provider=Stockbook.Embedded;Data Source=mySQLfile.db"), Dialect::kServer);
}

}  // namespace
}  // namespace stockbook::databases
