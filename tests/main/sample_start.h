#pragma once

// The sample restaurant in a folder of its own on the embedded database, and the start-up options of a
// till over it: one terminal, no single-instance lock, no splash, no companion programs.
#include "sample/sample_restaurant.h"

#include "app/dorek_data_frm.h"
#include "main/startup.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace molvet::test {

// Writes ayar.INI and loads the sample into `dir`; a failure fails the calling case (check with
// ASSERT_NO_FATAL_FAILURE).
inline void loadSampleInto(const QString &dir) {
    QFile ini(dir + QStringLiteral("/ayar.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("\r\nmolbase\r\n");
    ini.close();
    Tdorek_data_frm dm;
    ASSERT_EQ(dm.DataModuleCreate(dir), Tdorek_data_frm::Result::Connected);
    SampleRestaurant::load(dm.data(), dir, QStringLiteral("TERM-1"));
}

inline StartupOptions sampleTill(const QString &dir) {
    StartupOptions options;
    options.main.singleInstance = false;
    options.main.splash = false;
    options.dir = dir;
    options.terminalKey = QStringLiteral("TERM-1");
    options.launcher = [](const QString &) { return false; };
    return options;
}

} // namespace molvet::test
