/*
 * Describes the editable columns of Q_admin_c in one table and reads, updates and deletes its rows
 * with the help of that table. The settings window builds its editors from fields(), shows what
 * rows() returns and passes the edited values back to save() by column name. save() walks the same
 * list to decide which columns may be written and how each value is converted, so a setting added
 * to the list is both shown and stored.
 */
#include "terminal_settings.h"

#include "app/db/db.h"

#include <QStringList>

namespace molvet {

// The list is built at the first call and shared by reference afterwards. Callers pair its entries
// with their own lists by index, so it must not change while the program runs.
const QList<TerminalSettings::Field> &TerminalSettings::fields() {
    using K = Field::Kind;
    // Each entry gives caption, column, kind, width, hidden, masked and atLeastOne in that order;
    // flags left out at the end are false. "Kolon" spells out two false values to reach
    // atLeastOne.
    static const QList<Field> list = {
        {QString(), QStringLiteral("ID_MS"), K::Identity, 0, true},
        {QStringLiteral("Client No"), QStringLiteral("clnum"), K::Text, 80, true},
        {QStringLiteral("Pc Adı"), QStringLiteral("pcadi"), K::Text, 50},
        {QStringLiteral("Default Pos"), QStringLiteral("dpos"), K::Text, 50},
        {QStringLiteral("Abiyer"), QStringLiteral("abiyer"), K::Text, 50},
        {QStringLiteral("Ödeme Butonu"), QStringLiteral("odemebutonu"), K::Text, 50},
        // The table map needs a whole number of columns, at least one.
        {QStringLiteral("Kolon"), QStringLiteral("kolon"), K::WholeNumber, 0, false, false, true},
        {QStringLiteral("Kritik Seviye Uyarı"), QStringLiteral("kritik"), K::Flag},
        {QStringLiteral("Mixed Mod"), QStringLiteral("mixedmod"), K::Flag},
        {QStringLiteral("Yönetim"), QStringLiteral("yonetim"), K::Flag},
        {QStringLiteral("Ürün Ikram Gözüksün"), QStringLiteral("urunikr"), K::Flag},
        {QStringLiteral("Iade Gözüksün"), QStringLiteral("iade"), K::Flag},
        {QStringLiteral("ind Gözüksün"), QStringLiteral("ind"), K::Flag},
        {QStringLiteral("cari Gözüksün"), QStringLiteral("cari"), K::Flag},
        {QStringLiteral("transfer Gözüksün"), QStringLiteral("transfer"), K::Flag},
        {QStringLiteral("Isme masa"), QStringLiteral("ismemasa"), K::Flag},
        {QStringLiteral("hizlisatis Gözüksün"), QStringLiteral("hizlisatis"), K::Flag},
        {QStringLiteral("Selfservis Gözüksün"), QStringLiteral("selfservis"), K::Flag},
        {QStringLiteral("iade notu girsin"), QStringLiteral("iadenot"), K::Flag},
        {QStringLiteral("Ortak depo"), QStringLiteral("ortakdepo"), K::Text, 50},
        {QStringLiteral("Zayi girsin"), QStringLiteral("zayi"), K::Flag},
        {QStringLiteral("Uyarı Süresi"), QStringLiteral("sorusure"), K::Number},
        {QStringLiteral("Tahsilatları Şifrele"), QStringLiteral("sifreliodeme"), K::Flag},
        {QStringLiteral("Terazi Port"), QStringLiteral("teraziport"), K::Text, 50},
        {QStringLiteral("Tek Tıklama Aktif"), QStringLiteral("tektiklama"), K::Flag},
        {QStringLiteral("Servis Bedeli Göster"), QStringLiteral("servisgoster"), K::Flag},
        {QStringLiteral("Sabit Garson Kodu"), QStringLiteral("garsonkodu"), K::Text, 50, false, true},
        {QStringLiteral("IBM Entegrasyon"), QStringLiteral("ibmaktar"), K::Flag},
        {QStringLiteral("Grup Sıra"), QStringLiteral("grupfont"), K::Number},
        {QStringLiteral("Ürün Sıra"), QStringLiteral("urunfont"), K::Number},
        {QStringLiteral("Gönder Adisyon"), QString(), K::Unbound},
    };
    return list;
}

// The fixed order lets the window return to the same position after reading again.
QList<QSqlRecord> TerminalSettings::rows() {
    return m_db.rows(QStringLiteral("SELECT * FROM Q_admin_c ORDER BY ID_MS"));
}

QStringList TerminalSettings::save(qint64 id, const QVariantMap &values) {
    QStringList kept;
    QStringList assignments;
    QVariantList bound;
    // Only the columns of the fields are ever named in the statement; the values are bound.
    for (const Field &f : fields()) {
        // The window sends the clnum text along with the others; it is dropped here, so the key
        // cannot change through this path. A field missing from values is left out of the
        // statement.
        if (f.kind == Field::Kind::Identity || f.kind == Field::Kind::Unbound || f.column == QLatin1String("clnum") ||
            !values.contains(f.column))
            continue;
        const QVariant v = values.value(f.column);
        // An empty text, 0 and 0.5 are kept back, while 1 is written. Text that is not a number
        // converts to 0 and is kept back too.
        if (f.atLeastOne && (v.toString().trimmed().isEmpty() || v.toDouble() < 1)) {
            kept << f.caption;
            continue;
        }
        // Each "= ?" must be matched by one value added to bound in the switch below, in the same
        // order; that is why skipped fields leave the loop before this point.
        assignments << f.column + QStringLiteral(" = ?");
        switch (f.kind) {
        case Field::Kind::Text:
            // Trimmed before it is cut, so leading blanks do not use up the width.
            bound << v.toString().trimmed().left(f.width);
            break;
        case Field::Kind::Number:
        case Field::Kind::WholeNumber:
            bound << v.toDouble();
            break;
        case Field::Kind::Flag:
            bound << (v.toBool() ? 1 : 0);
            break;
        // Identity and Unbound were skipped above, so no placeholder is left without its value.
        default:
            break;
        }
    }
    // An UPDATE with nothing after SET is not valid SQL, so when no column is left to write,
    // nothing is executed.
    if (assignments.isEmpty())
        return kept;
    // Bound last, because the placeholder in WHERE follows those of the assignments.
    bound << id;
    m_db.exec(QStringLiteral("UPDATE Q_admin_c SET %1 WHERE ID_MS = ?").arg(assignments.join(QStringLiteral(", "))),
              bound);
    return kept;
}

void TerminalSettings::remove(qint64 id) {
    m_db.exec(QStringLiteral("DELETE FROM Q_admin_c WHERE ID_MS = ?"), {id});
}

} // namespace molvet
