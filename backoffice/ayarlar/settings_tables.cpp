/*
 * Binds the settings pages to their tables: most pages get a TableEditor configured with a table,
 * key, field list and row order, and the name lists feed the pickers. Operations that need more
 * than a plain row write are functions of their own, which check and write inside one transaction.
 * FreeTables writes its SQL itself and borrows a TableEditor only for field descriptions and
 * conversion, because its updates and deletes must carry FreeCondition. removeHall uses the same
 * condition, so both agree on when a table is in use. Refusals leave as EditRefused, whose message
 * the caller can show.
 */
#include "settings_tables.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/numbers.h"
#include "app/printer.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace molvet::ayarlar {

namespace {

using Kind = EditField::Kind;

// The width is the longest text the column takes; HallSheet also uses it as the input limit.
EditField text(const char *name, int width, const QString &caption = {}) {
    return {QString::fromLatin1(name), caption, Kind::Text, width};
}
// A key text (a hall name, a table number): stored trimmed, never empty.
EditField keyText(const char *name, int width, const QString &caption = {}) {
    EditField f = text(name, width, caption);
    f.required = true;
    f.trim = true;
    return f;
}
EditField of(const char *name, Kind kind, const QString &caption = {}) {
    return {QString::fromLatin1(name), caption, kind};
}

// The factories below fill the options by position: column and value pairs first, then the
// ordering.
std::shared_ptr<TableEditor> editor(Db &db, const char *table, const char *key, QList<EditField> fields,
                                    TableEditor::Options options = {}) {
    return std::make_shared<TableEditor>(db, QString::fromLatin1(table), QString::fromLatin1(key), std::move(fields),
                                         std::move(options));
}

// The columns of a hall in the "Pos" sheet, in the table's order, with their captions.
struct HallColumn {
    // Also the key by which HallSheet picks out the columns that get special widgets, such as RNK
    // and fiyattipi.
    const char *name;
    Kind kind;
    // The longest text in characters; 0 for flags and numbers, which have no such limit.
    int width;
    // UTF-8 text. An empty caption makes hallCaption fall back to the column's name.
    const char *caption;
};
// The order here is the order of the lines in the sheet and of the values in each row read.
// hall_name must stay first, because HallSheet::currentHall reads the value right after the key.
const HallColumn HallColumns[] = {
    {"hall_name", Kind::Text, 50, "Pos"},
    {"hall_pwd", Kind::Text, 50, "Şifre"},
    {"view_table", Kind::Flag, 0, "Görünüm"},
    {"caption1", Kind::Text, 50, "Ads.Başlık"},
    {"caption2", Kind::Text, 50, "Başlık 2"},
    {"caption3", Kind::Text, 50, "Sayfa Sonu"},
    {"auto_print", Kind::Flag, 0, "Auto Print"},
    {"ask_del", Kind::Flag, 0, "Sil Şifre Sor"},
    {"ask_back", Kind::Flag, 0, "iade Şifre Sor"},
    {"ask_disc", Kind::Flag, 0, "ind Şifre Sor"},
    {"ask_ser", Kind::Flag, 0, "Servis Şifre Sor"},
    {"ask_mrs", Kind::Flag, 0, "Marş"},
    {"ask_bill_trnsfer", Kind::Flag, 0, "Hesap Transfer Şifre Sor"},
    {"ask_item_trnsfer", Kind::Flag, 0, "Ürün Transfer Şifre Sor"},
    {"ask_waiter_pwd", Kind::Flag, 0, "Garson Kodu Sor"},
    {"auto_cust_ind", Kind::Flag, 0, "Auto Müşteri ind"},
    {"which_port", Kind::Text, 50, "Port"},
    {"which_prnt", Kind::Integer, 0, "Yazıcı Seç"},
    {"table_count", Kind::Integer, 0, "Masa"},
    {"waiter_prim_percent", Kind::Number, 0, "Garson Prim %"},
    {"add_service_percent", Kind::Number, 0, "Servis Yuzde"},
    {"fiyat_degisim", Kind::Flag, 0, "Fiyat Degisim"},
    {"fiyat_degisim_askpwd", Kind::Flag, 0, "Fiyat Değişim Şifre Sor"},
    {"odenmez_ikram", Kind::Flag, 0, "Ödenmez Ikram"},
    {"takeaway", Kind::Flag, 0, "Paket Pos"},
    {"DVZ", Kind::Flag, 0, "Kur Yaz"},
    {"kuversor", Kind::Flag, 0, "Kuver Sor"},
    {"cariadres", Kind::Flag, 0, "Cari Adres Yazdır"},
    {"otel", Kind::Flag, 0, "Otel Ent."},
    {"adisyonyaz", Kind::Flag, 0, "Adisyon No Yaz"},
    {"masaac", Kind::Flag, 0, "Isme Masa Ac"},
    {"odenmezcari", Kind::Flag, 0, "Odenmez Cari Aktif"},
    {"urunind", Kind::Flag, 0, "Ürün Ind. Aktif"},
    {"which_portad", Kind::Text, 50, "Resmi Yazıcı Port"},
    {"sure", Kind::Number, 0, "Son Sipariş Süresi"},
    {"RNK", Kind::Text, 50, "Renk"},
    {"pdahesapkapat", Kind::Flag, 0, "Pda Hesap Kapatma"},
    {"pdakasa", Kind::Text, 80, "Pda Kasa"},
    {"kuverfiyat", Kind::Number, 0, "Kuver Fiyatı"},
    {"hesapkapanis", Kind::Flag, 0, "Hesap Kapanıs Ads."},
    {"servisac", Kind::Flag, 0, "Servis Ac"},
    {"serviskota", Kind::Number, 0, "Servis Kota"},
    {"dcolumn", Kind::Number, 0, ""},
    {"drow", Kind::Number, 0, ""},
    {"malifis", Kind::Flag, 0, "Mali Fis Oran Yazdır"},
    {"harfsize", Kind::Number, 0, "Harf Size"},
    {"harffontsize", Kind::Number, 0, "Harf Font Size"},
    {"onodeme", Kind::Flag, 0, ""},
    {"aqua", Kind::Flag, 0, "Agua Ent."},
    {"fiyattipi", Kind::Number, 0, "Fiyat Tipi"},
    {"azyuzde", Kind::Number, 0, "Az Yüzde (80,90)"},
    {"dubleyuzde", Kind::Number, 0, "Double Yüzde (150,160,170)"},
};

// A table is free while nothing is on it: no amount due, no waiter, no order line.
const QString FreeCondition =
    QStringLiteral("subtotal = 0 AND COALESCE(waiter, '') = '' AND NOT EXISTS (SELECT 1 FROM Q_master_detay d "
                   "WHERE d.hall_name = Q_master_table.hall_name AND d.Masa = Q_master_table.Masa)");

// A printer path among the values that names one of the program's own files is refused.
void refuseOwnFiles(const QVariantMap &values, const QStringList &pathColumns) {
    // Only the columns present in the write are checked. An update that leaves the port alone
    // passes here whatever port is stored.
    for (const QString &column : pathColumns) {
        const auto path = values.constFind(column);
        if (path == values.constEnd())
            continue;
        if (const QString refusal = printerPathRefusal(path->toString()); !refusal.isEmpty())
            throw EditRefused(refusal);
    }
}

// The names go into the SQL of FreeTables::update, so they must be real columns of Q_master_table.
// Their order matches the columns of FreeTables::list after the key.
QList<EditField> freeTableFields() {
    return {keyText("hall_name", 50, QStringLiteral("P.O.S.")), keyText("Masa", 80, QStringLiteral("Masa No")),
            of("sira", Kind::Integer, QStringLiteral("Sıra")), text("RNK", 50, QStringLiteral("Renk"))};
}

} // namespace

std::shared_ptr<TableEditor> hallEditor(Db &db) {
    QList<EditField> fields;
    for (const HallColumn &c : HallColumns) {
        EditField f{QString::fromLatin1(c.name), QString::fromUtf8(c.caption), c.kind, c.width};
        // These two are money, so amountField supplies the whole field description and the kind
        // given in HallColumns does not apply to them.
        if (f.name == QLatin1String("kuverfiyat") || f.name == QLatin1String("serviskota"))
            f = amountField(f.name, f.caption);
        if (f.name == QLatin1String("hall_name")) {
            f.required = true;
            f.trim = true;
        }
        fields << f;
    }
    auto e = editor(db, "Q_Admin", "hall_id", fields, {{}, QStringLiteral("hall_name")});
    // The hook ignores its second argument, so new and existing halls get the same check. Both
    // printer ports are covered.
    e->setBeforeWrite([](QVariantMap &values, const std::optional<QVariant> &) {
        refuseOwnFiles(values, {QStringLiteral("which_port"), QStringLiteral("which_portad")});
    });
    return e;
}

// Refuses to delete a hall while any of its tables is in use: with twenty tables and an order line
// on just one, the count is 1 and the hall stays. The lock, the count and the delete share one
// transaction, so the answer still holds when the delete runs.
void removeHall(Db &db, const QVariant &key) {
    db.transaction([&] {
        // A dialect without row locks returns an empty text, and the query then ends at its ORDER
        // BY.
        const QString lock = db.dialect().lockRows().isEmpty() ? QString() : QLatin1Char(' ') + db.dialect().lockRows();
        // The table headers first, then the hall's row: the order every other operation locks in.
        const QList<QSqlRecord> tables =
            db.rows(QStringLiteral("SELECT t.Q_ID FROM Q_master_table t WHERE t.hall_name = "
                                   "(SELECT a.hall_name FROM Q_Admin a WHERE a.hall_id = ?) ORDER BY t.Q_ID") +
                        lock,
                    {key});
        // The rows themselves are not needed; the query runs for the locks it takes.
        Q_UNUSED(tables);
        // The hall's name is looked up from its key in the database, so a rename made since the
        // page was read does not matter.
        const qint64 open =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = "
                                     "(SELECT a.hall_name FROM Q_Admin a WHERE a.hall_id = ?) AND NOT (%1)")
                          .arg(FreeCondition),
                      {key})
                .toLongLong();
        // Thrown before the delete, so a refusal removes nothing.
        if (open > 0)
            throw EditRefused(HallBusyText);
        db.exec(QStringLiteral("DELETE FROM Q_Admin WHERE hall_id = ?"), {key});
    });
}

// For tables whose key is a text the user can edit. An unchanged key returns before touching the
// database, a key already taken is refused, and otherwise exactly the row holding the old key is
// changed.
void renameKey(Db &db, const TableEditor &editor, const QString &from, const QString &to) {
    if (from == to)
        return;
    db.transaction([&] {
        // Identifiers cannot be bound as parameters, so the table and key names are put into the
        // SQL text. They come from the editor's definition, while the two key values are bound.
        const QString table = editor.table(), key = editor.keyName();
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, key), {to}).toLongLong() > 0)
            throw EditRefused(QStringLiteral("Bu kayıt zaten var: ") + table);
        // The same column is both set and searched, so the new key is bound first and the old one
        // second.
        QSqlQuery q = db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, key), {to, from});
        if (q.numRowsAffected() == 0)
            throw EditRefused(QStringLiteral("Kayıt artık yok; başka bir terminal silmiş olabilir"));
    });
}

// Gives a usable label for any column: dcolumn has an empty caption and yields dcolumn, and a name
// not in the list comes back as it was passed.
QString hallCaption(const QString &column) {
    for (const HallColumn &c : HallColumns)
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return *c.caption ? QString::fromUtf8(c.caption) : QString::fromLatin1(c.name);
    return column;
}

// Rows are grouped by hall, and within a hall they follow the key.
std::shared_ptr<TableEditor> menuGroupEditor(Db &db) {
    return editor(db, "Q_Admin_Second", "D_ID",
                  {keyText("hall_name", 50, QStringLiteral("Pos")), keyText("GRUP", 30), text("DEPARTMENT", 20),
                   of("articel_id", Kind::Integer, QStringLiteral("Sıra"))},
                  {{}, QStringLiteral("hall_name, D_ID")});
}

// Works on the same table and key as favouriteEditor but with other columns, so a name posted
// through one is what the other reads next. Products with equal SIRA are ordered by name.
std::shared_ptr<TableEditor> menuProductEditor(Db &db) {
    return editor(db, "Q_ITEMS", "URUN_ID",
                  {text("GRUP", 30), text("ADI", 100, QStringLiteral("Ürün Adı")), of("SIRA", Kind::Integer)},
                  {{{QStringLiteral("URUN"), 1}}, QStringLiteral("SIRA, ADI")});
}

// A printer is assigned to a hall, which is required, and a department, which may stay empty.
// PRNT_PATH gets the same check as the hall ports.
std::shared_ptr<TableEditor> printerEditor(Db &db) {
    auto e = editor(
        db, "Q_Admin_Details", "ADMIN_ID",
        {keyText("hall_name", 50, QStringLiteral("Salon Adı")), text("DEPARTMENT", 20, QStringLiteral("Departman")),
         text("PRNT_PATH", 50, QStringLiteral("Printer Path")), text("BASLIK", 30, QStringLiteral("Başlık"))},
        {{}, QStringLiteral("ADMIN_ID")});
    e->setBeforeWrite([](QVariantMap &values, const std::optional<QVariant> &) {
        refuseOwnFiles(values, {QStringLiteral("PRNT_PATH")});
    });
    return e;
}

// Shares Q_odemetipi and its key with registerPaymentEditor. The name is required here but plain
// text there, so the two field lists are not interchangeable.
std::shared_ptr<TableEditor> paymentTypeEditor(Db &db) {
    return editor(db, "Q_odemetipi", "auto_no",
                  {of("SIRA", Kind::Integer, QStringLiteral("Sıra")),
                   keyText("odemetipi", 50, QStringLiteral("Ödeme Tipi")), of("FIS", Kind::Flag, QStringLiteral("Yaz")),
                   of("POS", Kind::Flag), of("bank", Kind::Flag, QStringLiteral("Devir"))},
                  {{}, QStringLiteral("auto_no")});
}

std::shared_ptr<TableEditor> departmentEditor(Db &db) {
    return editor(db, "Q_Department", "DEPO_ID", {keyText("DEPARTMENT", 20)}, {{}, QStringLiteral("DEPO_ID")});
}

// Restricts the rows with the same URUN pair as menuProductEditor, but lists them in key order.
std::shared_ptr<TableEditor> favouriteEditor(Db &db) {
    return editor(db, "Q_ITEMS", "URUN_ID",
                  {text("KODU", 20), text("ADI", 100, QStringLiteral("Ürün Adı")),
                   of("ENHIT", Kind::Flag, QStringLiteral("Gözüksün"))},
                  {{{QStringLiteral("URUN"), 1}}, QStringLiteral("URUN_ID")});
}

std::shared_ptr<TableEditor> expensePlaceEditor(Db &db) {
    return editor(db, "Q_masraflar", "M_ID", {keyText("MASRAFYERI", 50)}, {{}, QStringLiteral("M_ID")});
}

std::shared_ptr<TableEditor> registerDepartmentEditor(Db &db) {
    return editor(db, "Q_yazarkasa_dep", "ID_B",
                  {keyText("DEPARTMENT", 20, QStringLiteral("DEPARTMAN")),
                   of("kdv", Kind::Number, QStringLiteral("KDV")), text("KSM", 10, QStringLiteral("KASA Dept."))},
                  {{}, QStringLiteral("ID_B")});
}

// The same rows as paymentTypeEditor in the same order, showing the columns that tie a payment
// type to the register.
std::shared_ptr<TableEditor> registerPaymentEditor(Db &db) {
    return editor(db, "Q_odemetipi", "auto_no",
                  {text("odemetipi", 50, QStringLiteral("Odeme Tipi Pos")), text("ask_pwd", 50, QStringLiteral("Kasa")),
                   of("kasasira", Kind::Integer, QStringLiteral("Kasa Banka Id"))},
                  {{}, QStringLiteral("auto_no")});
}

// The key oyun is itself one of the edited fields, unlike the other editors here, whose keys are
// absent from their field lists. It is also the one editor that sets the third option to false.
std::shared_ptr<TableEditor> timedItemEditor(Db &db) {
    TableEditor::Options options{{}, QStringLiteral("oyun"), false};
    return editor(db, "Q_oyun", "oyun",
                  {keyText("oyun", 50, QStringLiteral("Oyun")), of("sure", Kind::Number, QStringLiteral("Sure")),
                   amountField(QStringLiteral("fiyat"), QStringLiteral("Fiyat")),
                   amountField(QStringLiteral("ekfiyat"), QStringLiteral("Ekfiyat")),
                   of("herbirsure", Kind::Number, QStringLiteral("Herbirsure"))},
                  options);
}

std::shared_ptr<TableEditor> scaleEditor(Db &db) {
    return editor(db, "Q_Terazi_par", "T_ID",
                  {of("Baslama", Kind::Integer), of("stokkodu", Kind::Integer, QStringLiteral("Stokkodu")),
                   of("kilo", Kind::Integer, QStringLiteral("Kg")), of("gram", Kind::Integer, QStringLiteral("Gram")),
                   of("barkodsayisi", Kind::Number), of("ikidbarcode", Kind::Flag, QStringLiteral("2 D Barcode"))},
                  {{}, QStringLiteral("T_ID")});
}

// The key as second sort column gives entries with the same name a fixed order.
std::shared_ptr<TableEditor> undiscountedEditor(Db &db) {
    return editor(db, "Q_ITEMS_IND", "U_ID",
                  {keyText("ADI", 100, QStringLiteral("Ürün Adı")),
                   amountField(QStringLiteral("SFIYAT"), QStringLiteral("Satış Fiyatı"))},
                  {{}, QStringLiteral("ADI, U_ID")});
}

// Names rather than keys, because the tables that refer to a hall store its name.
QStringList hallNames(Db &db) {
    return record::firstColumn(db, QStringLiteral("SELECT hall_name FROM Q_Admin ORDER BY hall_name"));
}

QStringList departmentNames(Db &db) {
    return record::firstColumn(db, QStringLiteral("SELECT DEPARTMENT FROM Q_Department ORDER BY DEPARTMENT"));
}

// Groups with a STOK other than 0 are left out of the picking list.
QStringList menuGroupNames(Db &db) {
    return record::firstColumn(db, QStringLiteral("SELECT GRUP FROM Q_Grups WHERE STOK = 0 ORDER BY GRUP"));
}

QStringList productNames(Db &db) {
    return record::firstColumn(db, QStringLiteral("SELECT ADI FROM Q_ITEMS WHERE URUN = 1 ORDER BY ADI"));
}

// An empty result means the path is accepted, and a blank path is accepted as no destination at
// all. The path is trimmed before the test, so surrounding blanks cannot hide a file name.
// DestinationRefused is built only for its message and is not thrown.
QString printerPathRefusal(const QString &path) {
    if (path.trimmed().isEmpty())
        return {};
    const QString own = ownFileNamedBy(path.trimmed());
    return own.isEmpty() ? QString() : DestinationRefused(path.trimmed(), own).message();
}

// Makes the tables X1 to Xcount and returns how many were new. With X1 to X3 present and a count
// of 5 it adds X4 and X5 and returns 2; a count of 0 or less adds none.
int addTables(Db &db, const QString &hall, int count) {
    int added = 0;
    db.transaction([&] {
        for (int i = 1; i <= count; ++i) {
            // The (hall, table) unique index decides: a number the hall has already stays as it is.
            QSqlQuery q = db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, ?, ?) "
                                                 "ON CONFLICT (hall_name, Masa) DO NOTHING"),
                                  {hall.trimmed(), QStringLiteral("X%1").arg(i), i});
            // A number skipped by the conflict clause affects no row and so is not counted.
            added += q.numRowsAffected() > 0 ? 1 : 0;
        }
    });
    return added;
}

// The editor is given no options, since it neither reads nor writes rows here; only its fields and
// conversion are used.
FreeTables::FreeTables(Db &db)
    : m_db(db), m_types(db, QStringLiteral("Q_master_table"), QStringLiteral("Q_ID"), freeTableFields(), {}) {}

const QList<EditField> &FreeTables::fields() const {
    return m_types.fields();
}

const Dataset &FreeTables::list() {
    using Format = GridColumn::Format;
    // The filter is looser than FreeCondition: it looks at the amount but not at the waiter or the
    // order lines. A listed table can therefore still be refused when it is changed or deleted.
    // The key comes first, as in the rows of the other pages.
    static const Dataset d{QStringLiteral("SELECT Q_ID, hall_name, Masa, sira, RNK FROM Q_master_table "
                                          "WHERE Masa <> '0' AND subtotal = 0 ORDER BY hall_name, Masa"),
                           {gridColumn(QStringLiteral("Q_ID"), {}, Format::Integer),
                            gridColumn(QStringLiteral("hall_name"), QStringLiteral("P.O.S.")),
                            gridColumn(QStringLiteral("Masa"), QStringLiteral("Masa No")),
                            gridColumn(QStringLiteral("sira"), QStringLiteral("Sıra"), Format::Integer),
                            gridColumn(QStringLiteral("RNK"), QStringLiteral("Renk"))}};
    return d;
}

QList<QVariantList> FreeTables::rows() const {
    return record::datasetRows(m_db, list());
}

// Names that are not fields are dropped and the rest are stored under the field's own spelling.
// That is what lets update put the names straight into its SQL.
QVariantMap FreeTables::checked(const QVariantMap &values) const {
    QVariantMap out;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const EditField *f = m_types.field(it.key());
        if (!f)
            continue;
        out.insert(f->name, m_types.convert(f->name, it.value()));
    }
    return out;
}

// Refuses a hall and table number pair that another row already has. If neither half is being
// written the pair cannot change, so nothing is read.
void FreeTables::refuseDuplicate(const QVariant &key, const QVariantMap &values) {
    if (!values.contains(QStringLiteral("hall_name")) && !values.contains(QStringLiteral("Masa")))
        return;
    QString hall = values.value(QStringLiteral("hall_name")).toString();
    QString table = values.value(QStringLiteral("Masa")).toString();
    if (key.isValid()) {
        const QList<QSqlRecord> now =
            m_db.rows(QStringLiteral("SELECT hall_name, Masa FROM Q_master_table WHERE Q_ID = ?"), {key});
        // The row has been deleted meanwhile. There is no pair to compare, and the update that
        // follows reports it by finding no row.
        if (now.isEmpty())
            return;
        // An update may carry only one half of the pair, so the other is taken from the stored
        // row. Changing just Masa to X4 in hall Bar tests Bar with X4.
        if (!values.contains(QStringLiteral("hall_name")))
            hall = now.first().value(0).toString();
        if (!values.contains(QStringLiteral("Masa")))
            table = now.first().value(1).toString();
    }
    // The row's own key is excluded so that it does not collide with itself. A new row has no key,
    // and -1 is bound instead because Q_ID <> NULL is never true in SQL and the count would then
    // stay 0.
    const QVariant other = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = ? AND Masa = ? AND Q_ID <> ?"),
        {hall, table, key.isValid() ? key : QVariant(qint64(-1))});
    if (other.toLongLong() > 0)
        throw EditRefused(QStringLiteral("Bu kayıt zaten var: %1 / %2").arg(hall, table));
}

QVariant FreeTables::insert(const QVariantMap &values) {
    QVariantMap v = checked(values);
    // Tested after conversion, and a column missing from the values counts as empty. The message
    // names the field by its caption, or by its column when it has none.
    for (const EditField &f : fields())
        if (f.required && v.value(f.name).toString().isEmpty())
            throw EditRefused(QStringLiteral("'%1' boş bırakılamaz").arg(f.caption.isEmpty() ? f.name : f.caption));
    QVariant key;
    m_db.transaction([&] {
        refuseDuplicate({}, v);
        // RETURNING hands back the generated key in the same statement, so the caller can find the
        // new row. An omitted sira becomes 0 and an omitted RNK an empty text.
        key = m_db.scalar(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira, RNK) VALUES (?, ?, ?, ?) "
                                         "RETURNING Q_ID"),
                          {v.value(QStringLiteral("hall_name")), v.value(QStringLiteral("Masa")),
                           v.value(QStringLiteral("sira"), 0), v.value(QStringLiteral("RNK"), QString())});
    });
    return key;
}

// Writes only the columns given. Masa X4 with sira 4 becomes "Masa = ?, sira = ?", bound to X4, 4
// and then the key.
void FreeTables::update(const QVariant &key, const QVariantMap &changed) {
    const QVariantMap v = checked(changed);
    if (v.isEmpty())
        return;
    QStringList sets;
    QVariantList values;
    for (auto it = v.constBegin(); it != v.constEnd(); ++it) {
        sets << QStringLiteral("%1 = ?").arg(it.key());
        values << it.value();
    }
    // The key comes last because its placeholder stands in the WHERE clause, after those of the
    // SET list.
    values << key;
    m_db.transaction([&] {
        refuseDuplicate(key, v);
        // The free test is part of the UPDATE itself, so it does not rely on what the page showed
        // when it was read.
        QSqlQuery q = m_db.exec(QStringLiteral("UPDATE Q_master_table SET %1 WHERE Q_ID = ? AND %2")
                                    .arg(sets.join(QStringLiteral(", ")), FreeCondition),
                                values);
        // No row matches when the table is in use or no longer exists; both end in the same
        // refusal.
        if (q.numRowsAffected() == 0)
            throw EditRefused(TableBusyText);
    });
}

// As in update, the free test is inside the statement. When nothing was deleted, the second query
// tells a busy table, which is refused, from one already gone, which counts as done.
void FreeTables::remove(const QVariant &key) {
    QSqlQuery q =
        m_db.exec(QStringLiteral("DELETE FROM Q_master_table WHERE Q_ID = ? AND %1").arg(FreeCondition), {key});
    if (q.numRowsAffected() == 0 &&
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_table WHERE Q_ID = ?"), {key}).toLongLong() > 0)
        throw EditRefused(TableBusyText);
}

// No row means the register has not been set up yet, which the caller can tell apart from stored
// zeros. The column name limit is quoted because it is a reserved word in SQL.
std::optional<RegisterSettings> registerSettings(Db &db) {
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT KASA, \"limit\", urunadyaz FROM Q_Yazarkasa"));
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    return RegisterSettings{r.value(0).toString(), r.value(1).toDouble(), r.value(2).toInt() == 1};
}

// Returns false without writing when the model is empty, or when the limit is blank, a plain 0 or
// not a number. True means the settings were stored.
bool confirmRegister(Db &db, const QString &model, const QString &limitText, bool productNames) {
    const QString limitEntry = limitText.trimmed();
    if (model.isEmpty() || limitEntry.isEmpty() || limitEntry == QLatin1String("0"))
        return false;
    const std::optional<double> limit = parseEntry(limitEntry);
    if (!limit)
        return false;
    db.transaction([&] {
        // Two terminals confirming the first register at once make one row, not two.
        db.dialect().lockTable(db, QStringLiteral("Q_Yazarkasa"));
        // One list serves both statements because their placeholders follow the same column order.
        // The UPDATE needs no WHERE, as the table is kept to a single row.
        const QVariantList values{model, *limit, productNames ? 1 : 0};
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Yazarkasa")).toLongLong() == 0)
            db.exec(QStringLiteral("INSERT INTO Q_Yazarkasa (KASA, \"limit\", urunadyaz) VALUES (?, ?, ?)"), values);
        else
            db.exec(QStringLiteral("UPDATE Q_Yazarkasa SET KASA = ?, \"limit\" = ?, urunadyaz = ?"), values);
    });
    return true;
}

// A missing value comes back as nullopt, not as 0, so a price that was never set differs from a
// price of zero.
std::optional<double> firstLinePrice(Db &db) {
    const QVariant v = db.scalar(QStringLiteral("SELECT CONSTANT FROM Q_CONSTANT"));
    if (!v.isValid())
        return std::nullopt;
    return v.toDouble();
}

// The lock is taken before the count. Otherwise two terminals could both count 0 and each insert a
// row, while firstLinePrice expects a single one.
void setFirstLinePrice(Db &db, double value) {
    db.transaction([&] {
        db.dialect().lockTable(db, QStringLiteral("Q_CONSTANT"));
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_CONSTANT")).toLongLong() == 0)
            db.exec(QStringLiteral("INSERT INTO Q_CONSTANT (CONSTANT) VALUES (?)"), {value});
        else
            db.exec(QStringLiteral("UPDATE Q_CONSTANT SET CONSTANT = ?"), {value});
    });
}

} // namespace molvet::ayarlar
