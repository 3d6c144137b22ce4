/*
 * Decides what a typed code or number leads to and carries out the accepted outcome. checkCode
 * turns a mode and an entry into a CodeDecision, asking a CodeLookup about users and halls and
 * changing neither the context nor the database; DbCodeLookup answers with SELECT statements.
 * applyCodeDecision comes second and copies the names found into the Context or the table's
 * record. The caption functions and checkPadValue work from their arguments alone, the latter
 * returning refusal texts or nothing when the value passes.
 */
#include "rights.h"

#include "app/context.h"
#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace molvet {

namespace {

// Role texts as the bolum column holds them: findUser binds them and the waiter check compares
// against them, so a different spelling here would match no user. userChecks keeps the address of
// Admin.
const QString Admin = QStringLiteral("Admin");
const QString Kasiyer = QStringLiteral("Kasiyer");
const QString Garson = QStringLiteral("Garson");

// The right switches by their column names; the only texts that reach the statement of a user check.
const char *rightColumn(Right right) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a Right added without a column.
    switch (right) {
    case Right::ind:
        return "ind";
    case Right::servis:
        return "servis";
    case Right::htrans:
        return "htrans";
    case Right::iade:
        return "iade";
    case Right::uikram:
        return "uikram";
    case Right::fdegis:
        return "fdegis";
    case Right::yonetim:
        return "yonetim";
    case Right::hesap:
        return "hesap";
    case Right::cari:
        return "cari";
    case Right::None:
        break;
    }
    // Reached for Right::None; the null tells findUser to add no right condition.
    return nullptr;
}

// Sets the action alone; the other fields keep their defaults, and the caller fills in what its
// mode needs.
CodeDecision withAction(CodeDecision::Action action) {
    CodeDecision d;
    d.action = action;
    return d;
}

// The plain user checks: a right or a role, what passing records, and what follows.
struct UserCheck {
    // The key checkCode searches by. The first row with the mode is taken, so a second row for the
    // same mode would have no effect.
    int mode;
    Right right;
    // Null asks for no role; checkCode passes it on as an empty string, for which findUser adds no
    // condition.
    const QString *role;
    // When set, the user's name goes into operatorName, which applyCodeDecision stores in
    // context.islemyapan.
    bool recordsOperator;
    CodeDecision::Action then;
    // Read together with nextCaption only when the action is Switch; the other rows hold 0 and
    // null.
    int nextMode;
    const char *nextCaption;
};

// Example: ReturnRight with the code of a user whose iade is set records that user as operator and
// switches to ReturnQuantity. A row with Right::None and no role accepts the code of any user.
// Modes that depend on the hall, the table or a second lookup have their own case in checkCode
// instead.
const UserCheck userChecks[] = {
    {CodeMode::AnyUserCode, Right::None, nullptr, false, CodeDecision::Action::Close, 0, nullptr},
    {CodeMode::DiscountRight, Right::ind, nullptr, true, CodeDecision::Action::ShowPad, 0, nullptr},
    {CodeMode::ServiceRight, Right::servis, nullptr, true, CodeDecision::Action::ShowPad, 0, nullptr},
    {CodeMode::TransferRight, Right::htrans, nullptr, true, CodeDecision::Action::Close, 0, nullptr},
    {CodeMode::ReturnRight, Right::iade, nullptr, true, CodeDecision::Action::Switch, CodeMode::ReturnQuantity,
     "İade Miktarı"},
    {CodeMode::ComplimentaryRight, Right::uikram, nullptr, true, CodeDecision::Action::Close, 0, nullptr},
    {CodeMode::PriceChangeRight, Right::fdegis, nullptr, true, CodeDecision::Action::Switch, CodeMode::NewPrice,
     "Yeni Fiyatı Giriniz"},
    {CodeMode::ManagementRight, Right::yonetim, nullptr, false, CodeDecision::Action::Close, 0, nullptr},
    {CodeMode::SplitDiscountAdmin, Right::None, &Admin, true, CodeDecision::Action::ShowPad, 0, nullptr},
    {CodeMode::PaymentRight, Right::hesap, nullptr, false, CodeDecision::Action::Close, 0, nullptr},
    {CodeMode::AccountRight, Right::cari, nullptr, false, CodeDecision::Action::Close, 0, nullptr},
    {CodeMode::WasteAdmin, Right::None, &Admin, false, CodeDecision::Action::Close, 0, nullptr},
    {CodeMode::WaiterLogin, Right::None, nullptr, false, CodeDecision::Action::Close, 0, nullptr},
};

// A number question: refused silently (entry kept) when the value fails its test; an entry that is not
// a number either counts as failing or raises the conversion error.
CodeDecision numberCheck(const QString &entry, bool notANumberIsError, const std::function<bool(double)> &test) {
    // No value means the entry could not be read as a number. Prices then raise the conversion
    // error, while cover counts and return quantities just stay.
    const std::optional<double> value = parseEntry(entry);
    if (!value)
        return withAction(notANumberIsError ? CodeDecision::Action::ConversionError : CodeDecision::Action::Stay);
    return withAction(test(*value) ? CodeDecision::Action::Close : CodeDecision::Action::Stay);
}

// Takes an optional sign followed by digits: "12" and "+3" match, "2.5" and an empty entry do not.
// "-3" matches too, so the caller still has to test the range.
bool isWholeNumber(const QString &entry) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    return whole.match(entry).hasMatch();
}

} // namespace

// The conditions are joined with AND, so one user must have the code, the right and the role
// together. Only the emptiness test trims; the code itself is searched exactly as typed.
std::optional<CodeUser> DbCodeLookup::findUser(const QString &code, const UserRequirement &requirement) {
    // An empty code is no one's, not even a user's whose code was never set.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    // The values are bound by position, so each condition added below must append its value in the
    // same order as its placeholder.
    QString sql = QStringLiteral("SELECT username, bolum FROM Q_userkontrol WHERE pwd = ?");
    QVariantList values{code};
    // A column name cannot be bound as a value, so it is inserted into the text; it comes from
    // rightColumn's fixed names and not from the entry. A switch that is NULL fails the comparison
    // and counts as not granted.
    if (const char *column = rightColumn(requirement.right))
        sql += QStringLiteral(" AND %1 <> 0").arg(QLatin1String(column));
    if (!requirement.role.isEmpty()) {
        sql += QStringLiteral(" AND bolum = ?");
        values << requirement.role;
    }
    // When several users share a code and meet the conditions, the one with the lowest auto_no is
    // taken, which keeps the answer the same from call to call.
    sql += QStringLiteral(" ORDER BY auto_no");
    QSqlQuery q = m_db.exec(sql, values);
    if (!q.next())
        return std::nullopt;
    return CodeUser{q.value(0).toString(), q.value(1).toString()};
}

// A blank password is turned away before the query, so a hall stored with an empty password cannot
// be matched by an empty entry.
bool DbCodeLookup::hallPasswordMatches(const QString &hall, const QString &password) {
    if (password.trimmed().isEmpty())
        return false;
    return m_db.scalar(QStringLiteral("SELECT 1 FROM Q_Admin WHERE hall_name = ? AND hall_pwd = ?"), {hall, password})
        .isValid();
}

bool DbCodeLookup::hallAsksCovers(const QString &hall) {
    return readHall(m_db, hall).kuversor;
}

// These captions are separate from the nextCaption of a decision: ReturnQuantity gives "iade
// Miktarı " here, while the switch from ReturnRight carries "İade Miktarı". A mode without a
// caption gets an empty string.
QString codeModeCaption(int mode) {
    switch (mode) {
    case CodeMode::WaiterCode:
    case CodeMode::AnyUserCode:
        return QStringLiteral("Garson Kodu ");
    case CodeMode::CoverCount:
        return QStringLiteral("Kuver Sayısı ");
    case CodeMode::ManualPrice:
        return QStringLiteral("Ürün Fiyatı ");
    case CodeMode::ReturnQuantity:
        return QStringLiteral("iade Miktarı ");
    case CodeMode::HallPassword:
        return QStringLiteral("P.O.S Şifresi ");
    case CodeMode::NewPrice:
        return QStringLiteral("Yeni Fiyat ");
    case CodeMode::CoverPrice:
        return QStringLiteral("Kuver Fiyatı ");
    case CodeMode::WaiterLogin:
    case CodeMode::WaiterChange:
        return QStringLiteral("Garson Kodu");
    case CodeMode::DiscountRight:
    case CodeMode::ServiceRight:
    case CodeMode::TransferRight:
    case CodeMode::ReturnRight:
    case CodeMode::ComplimentaryRight:
    case CodeMode::PriceChangeRight:
    case CodeMode::ManagementRight:
    case CodeMode::SplitDiscountAdmin:
    case CodeMode::ServiceCodePrompt:
    case CodeMode::PaymentRight:
    case CodeMode::ClosedBillsCheck:
    case CodeMode::CashierReportCheck:
    case CodeMode::AccountRight:
    case CodeMode::WasteAdmin:
        return QStringLiteral("Master Password ");
    default:
        return QString();
    }
}

// True for modes that ask for a quantity or a price. Codes, passwords and unknown modes give
// false, so a new number mode has to be added here.
bool codeModeIsPlain(int mode) {
    switch (mode) {
    case CodeMode::CoverCount:
    case CodeMode::ManualPrice:
    case CodeMode::ReturnQuantity:
    case CodeMode::NewPrice:
    case CodeMode::CoverPrice:
        return true;
    default:
        return false;
    }
}

CodeDecision checkCode(int mode, const QString &entry, const Context &context, CodeLookup &lookup) {
    using Action = CodeDecision::Action;

    // The table is searched before the switch below, so a mode listed in it does not reach the
    // switch.
    for (const UserCheck &check : userChecks) {
        if (check.mode != mode)
            continue;
        const std::optional<CodeUser> user =
            lookup.findUser(entry, UserRequirement{check.right, check.role ? *check.role : QString()});
        if (!user)
            return withAction(Action::Refuse);
        CodeDecision d = withAction(check.then);
        d.user = user;
        if (check.recordsOperator)
            d.operatorName = user->username;
        // AnyUserCode makes the same lookup, but only a login hands the name on to become
        // context.CurrentWaiter.
        if (mode == CodeMode::WaiterLogin)
            d.waiter = user->username;
        if (check.then == Action::Switch) {
            d.nextMode = check.nextMode;
            d.nextCaption = QString::fromUtf8(check.nextCaption);
        }
        return d;
    }

    switch (mode) {
    case CodeMode::WaiterCode: {
        // The code is looked up alone; a cashier's code is not a waiter's.
        const std::optional<CodeUser> user = lookup.findUser(entry, {});
        // A requirement can ask for a role but not exclude one, so the cashier is ruled out after
        // the lookup.
        if (!user || user->bolum == Kasiyer)
            return withAction(Action::Refuse);
        CodeDecision d = withAction(Action::Close);
        d.user = user;
        d.waiter = user->username;
        // The waiter stays in this decision although the dialog goes on to the cover count: the
        // decision of that next step carries no user, so the name must be taken from this one.
        if (lookup.hallAsksCovers(context.pos_ed)) {
            d.action = Action::Switch;
            d.nextMode = CodeMode::CoverCount;
            d.nextCaption = QStringLiteral("Kuver  ");
        }
        return d;
    }
    case CodeMode::WaiterChange: {
        const std::optional<CodeUser> user = lookup.findUser(entry, UserRequirement{Right::None, Garson});
        // Without a table there is no record to change, as applyCodeDecision finds the row by
        // masano. The name goes to tableWaiter rather than waiter, which leaves
        // context.CurrentWaiter alone.
        if (!user || context.masano.isEmpty())
            return withAction(Action::Refuse);
        CodeDecision d = withAction(Action::Close);
        d.user = user;
        d.tableWaiter = user->username;
        return d;
    }
    case CodeMode::ClosedBillsCheck:
    case CodeMode::CashierReportCheck: {
        // A code of another role, or of no user, is left as typed.
        int mark = AdminRoleMark;
        // Admin is tried first, so a code shared by an Admin and a Kasiyer gets AdminRoleMark. It
        // takes two lookups because a requirement holds a single role.
        std::optional<CodeUser> user = lookup.findUser(entry, UserRequirement{Right::None, Admin});
        if (!user) {
            mark = CashierRoleMark;
            user = lookup.findUser(entry, UserRequirement{Right::None, Kasiyer});
        }
        if (!user)
            return withAction(Action::Stay);
        CodeDecision d = withAction(Action::OpenRoleWindow);
        d.user = user;
        d.roleMark = mark;
        return d;
    }
    case CodeMode::HallPassword: {
        // Works on a copy, so the context keeps its hall name as it is. Only leading blanks are
        // dropped: "  Salon" is looked up as "Salon".
        QString hall = context.pos_ed;
        while (!hall.isEmpty() && hall.front().isSpace())
            hall.remove(0, 1);
        return withAction(lookup.hallPasswordMatches(hall, entry) ? Action::Close : Action::Refuse);
    }
    case CodeMode::ServiceCodePrompt:
        return withAction(entry == QLatin1String("0") ? Action::Refuse : Action::Close);
    case CodeMode::CoverCount:
        // The range test alone would let a fraction above 1 through. "0" and "-3" pass this line
        // and are held back by the test for at least 1.
        if (!isWholeNumber(entry))
            return withAction(Action::Stay);
        return numberCheck(entry, false, [](double v) { return v >= 1; });
    case CodeMode::ReturnQuantity:
        return numberCheck(entry, false, [](double v) { return v > 0; });
    case CodeMode::ManualPrice:
        return numberCheck(entry, true, [](double v) { return v <= 5000000000.0; });
    case CodeMode::NewPrice:
        // The limit itself is allowed: 50000 closes the dialog, 50000.01 leaves it open with the
        // entry kept.
        return numberCheck(entry, true, [](double v) { return v <= 50000.0; });
    case CodeMode::CoverPrice:
        return withAction(Action::Close);
    default:
        // A mode the dialog does not know checks nothing and leaves the dialog as it is.
        return withAction(Action::Stay);
    }
}

// Call it with the context that checkCode saw, since masano and pos_ed are read again to find the
// table. Fields the decision left unset change nothing.
void applyCodeDecision(Db &db, Context &context, const CodeDecision &decision) {
    if (!decision.accepted())
        return;
    if (decision.operatorName)
        context.islemyapan = *decision.operatorName;
    if (decision.waiter)
        context.CurrentWaiter = *decision.waiter;
    // Table and hall are both matched, so a table of the same name in another hall keeps its
    // waiter.
    if (decision.tableWaiter)
        db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = ? WHERE Masa = ? AND hall_name = ?"),
                {*decision.tableWaiter, context.masano, context.pos_ed});
}

QString padModeCaption(int mode) {
    switch (mode) {
    case PadMode::DiscountAmount:
        return QStringLiteral("indirim Tutarını Giriniz");
    case PadMode::DiscountPercent:
        return QStringLiteral("indirim Oranını Giriniz");
    case PadMode::ServiceAmount:
        return QStringLiteral("Servis Tutarını Giriniz");
    case PadMode::ServicePercent:
        return QStringLiteral("Servis Oranı Giriniz");
    case PadMode::TransferQuantity:
        return QStringLiteral("Transfer Miktarını Giriniz");
    case PadMode::SplitDiscountAmount:
        return QStringLiteral("Indirim Tutarı");
    default:
        return QString();
    }
}

// Tests run in order and the first that fails supplies the texts. subtotal matters only for
// DiscountAmount and lineQuantity only for TransferQuantity; the other modes ignore them.
std::optional<PadRefusal> checkPadValue(int mode, double value, double subtotal, double lineQuantity) {
    switch (mode) {
    case PadMode::DiscountAmount:
        if (value < 0)
            return PadRefusal{QStringLiteral("Tutar Sıfırdan Küçük Olamaz "),
                              QStringLiteral("İndirim Tutarı Girilmedi"),
                              QStringLiteral("İndirim Tutarı Girilmediği İçin İşlem İptal Edilecek")};
        // Both sides go through cents() so that they are compared in the same unit. A discount has
        // to stay below the subtotal: on 50.00, 49.99 passes and 50.00 is refused.
        if (cents(value) >= cents(subtotal))
            return PadRefusal{QStringLiteral("Indirim Tutarı Hatalı "), QStringLiteral("İndirim Tutarı Hatalı"),
                              QStringLiteral("İndirim Tutarı Hatalı Odugu İçin İşlem İptal Edilecek")};
        break;
    case PadMode::DiscountPercent:
        if (value < 0)
            return PadRefusal{QStringLiteral("Oran 0 ve 0 dan Küçük Olamaz "), QStringLiteral("İndirim Oranı Hatalı"),
                              QStringLiteral("İndirim Oranı Hatalı Odugu İçin İşlem İptal Edilecek")};
        // The upper bound is exclusive: 99.9 passes, 100 is refused.
        if (value >= 100)
            return PadRefusal{QStringLiteral("Oran  100 ve 100 den Büyük Olamaz "),
                              QStringLiteral("İndirim Oranı Hatalı"),
                              QStringLiteral("İndirim Oranı Hatalı Odugu İçin İşlem İptal Edilecek")};
        break;
    case PadMode::ServiceAmount:
        if (value < 0)
            return PadRefusal{QStringLiteral("Servis Tutarı 0 ve Düşük Olamaz "),
                              QStringLiteral("Servis Tutarı Hatalı"),
                              QStringLiteral("Servis Tutarı Hatalı Odugu İçin İşlem İptal Edilecek")};
        break;
    case PadMode::ServicePercent:
        if (value < 0)
            return PadRefusal{QStringLiteral("Servis Oranı 0 ve Düşük Olamaz "), QStringLiteral("Servis Oranı Hatalı"),
                              QStringLiteral("Servis Oranı Hatalı Odugu İçin İşlem İptal Edilecek")};
        break;
    case PadMode::TransferQuantity:
        if (value <= 0)
            return PadRefusal{QStringLiteral("Transfer Adedi 0 Olamaz "), QStringLiteral("Transfer Oranı Hatalı"),
                              QStringLiteral("Transfer Oranı Hatalı Odugu İçin İşlem İptal Edilecek")};
        // Moving the whole line is allowed: of a quantity of 3, 3 passes and 3.5 is refused.
        if (value > lineQuantity)
            return PadRefusal{QStringLiteral("Miktar Çok Fazla Girildi "), QStringLiteral("Miktar Hatalı"),
                              QStringLiteral("Miktar Hatalı Odugu İçin İşlem İptal Edilecek")};
        break;
    case PadMode::SplitDiscountAmount:
        // Zero is refused here, unlike in DiscountAmount with a positive subtotal, and the amount
        // is not compared with the subtotal. The second text stays empty for this mode alone.
        if (value <= 0)
            return PadRefusal{QStringLiteral("Indirim "), QString(), QStringLiteral("İşlem İptal")};
        break;
    default:
        break;
    }
    // No refusal means the value passed; a mode without a case also ends here, unchecked.
    return std::nullopt;
}

} // namespace molvet
