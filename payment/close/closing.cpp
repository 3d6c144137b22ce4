#include "closing.h"

#include "app/db/db.h"

namespace molvet {

namespace closing {

namespace {
TaskText notice(const char *instruction) {
    TaskText t;
    t.instruction = QString::fromUtf8(instruction);
    t.icon = TaskIcon::Information;
    return t;
}
} // namespace

const TaskText SumMismatch = notice("Toplamları Kontrol Ediniz");
const TaskText WalkInCredit = notice("Günlük Müşteri Borcu Krediye Kaldırılamaz");
const TaskText CreditQuestion{QStringLiteral("Kredi Tutarı Cari Hesaba Borç Bakiyesi\r\nOlarak Aktarılacak "
                                             "Onaylıyor musunuz ?"),
                              {}, {}, QStringLiteral("D i K K A T"), TaskIcon::Warning};
const TaskText CreditLimit{QStringLiteral("Tanımlı Kredi Bakiyesi Yetersiz.. işlem Başarısız "), {}, {},
                           QStringLiteral("D i K K A T"), TaskIcon::Warning};
const TaskText ChooseCustomer = notice("Cari Seçiniz");
const TaskText FreeCloseCancelled = notice("Ödenmez Kapatma İsteği İptal Edildi");
const TaskText AllowanceExceeded{QStringLiteral("Tanımlı Ödenmez-Ikram Kredi Bakiyesi Yetersiz.. işlem Başarısız"),
                                 {}, {}, QStringLiteral("D I K K A T"), TaskIcon::Information};
const TaskText PriceMissing = notice("FIYAT GIRISI YAPINIZ");
const TaskText CustomerCardMissing = notice("Cari Kartı Bulunamadı, Günlük Müşteri Olarak Kapatılıyor");
const TaskText HandOffFailed = notice("IBM Aktarım Hatası, Hesap Kapatılmadı");

} // namespace closing

Closing::Closing(Db &db, Context &ctx, ClosePrompts &prompts, ClosingPrints &prints, Db *outside)
    : m_db(db), m_ctx(ctx), m_prompts(prompts), m_prints(prints), m_outside(outside) {}

CloseResult Closing::closeTable(const QList<PaymentLine> &, const QDate &) {
    return {};
}
CloseResult Closing::closeFree(FreeCloseKind, const QDate &) {
    return {};
}
CloseResult Closing::closeOneTouch(const QString &) {
    return {};
}
CloseResult Closing::closeQuick(const QString &) {
    return {};
}
CloseStop Closing::openingCheck(bool) {
    return CloseStop::None;
}
QStringList Closing::quickCloseTypes(Db &) {
    return {};
}

} // namespace molvet
