#include "style.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

namespace molvet {

bool applyWindowStyle(QApplication &app, const QString &name, QString *error) {
    if (name != QLatin1String("Iceberg Classico")) {
        if (error)
            *error = QStringLiteral("Stil bulunamadı: %1").arg(name);
        return false;
    }
    QFile sheet(QStringLiteral(":/platform/iceberg-classico.qss"));
    if (!sheet.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Stil yüklenemedi: %1").arg(name);
        return false;
    }
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return true;
}

} // namespace molvet
