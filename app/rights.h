#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace molvet {

class Db;
struct Context;

// The questions of the code dialog: the value a caller writes into its Tag.
struct CodeMode {
    enum : int {
        WaiterCode = 100,
        AnyUserCode = 102,
        CoverCount = 200,
        DiscountRight = 300,
        ServiceRight = 400,
        TransferRight = 401,
        ManualPrice = 501,
        ReturnRight = 600,
        ReturnQuantity = 601,
        HallPassword = 998,
        ComplimentaryRight = 1111,
        PriceChangeRight = 1200,
        NewPrice = 1201,
        ManagementRight = 1903,
        SplitDiscountAdmin = 3001,
        ServiceCodePrompt = 3456,
        PaymentRight = 4048,
        ClosedBillsCheck = 4447,
        CashierReportCheck = 44478,
        AccountRight = 5858,
        WasteAdmin = 9990,
        CoverPrice = 9991,
        WaiterLogin = 9992,
        WaiterChange = 9993,
    };
};

// The rules of the numeric pad: the value a caller writes into its Tag.
struct PadMode {
    enum : int {
        DiscountAmount = 10,
        DiscountPercent = 11,
        ServiceAmount = 12,
        ServicePercent = 13,
        TransferQuantity = 14,
        SplitDiscountAmount = 15,
    };
};

// The role marks handed to the closed-bills window and the cashier report.
constexpr int AdminRoleMark = 11;
constexpr int CashierRoleMark = 12;

// The right switches of a user (columns of Q_userkontrol).
enum class Right { None, ind, servis, htrans, iade, uikram, fdegis, yonetim, hesap, cari };

// What a user check asks of the user who has the typed code.
struct UserRequirement {
    Right right = Right::None; // this switch must be set
    QString role;              // bolum must be exactly this; empty for any role
};

struct CodeUser {
    QString username;
    QString bolum;
};

// Where the code checks look things up.
class CodeLookup {
public:
    virtual ~CodeLookup() = default;
    // The first user (by auto_no) with exactly this code who meets the requirement.
    virtual std::optional<CodeUser> findUser(const QString &code, const UserRequirement &requirement) = 0;
    // Whether the hall's settings row has this hall password.
    virtual bool hallPasswordMatches(const QString &hall, const QString &password) = 0;
    // Whether the hall asks for the number of covers after the waiter code (kuversor).
    virtual bool hallAsksCovers(const QString &hall) = 0;
};

// The lookups on the database, each one bound query, read fresh at every check so that a user or
// password changed on another terminal counts at once. No code is read into the terminal except the
// one typed.
class DbCodeLookup : public CodeLookup {
public:
    explicit DbCodeLookup(Db &db) : m_db(db) {}
    std::optional<CodeUser> findUser(const QString &code, const UserRequirement &requirement) override;
    bool hallPasswordMatches(const QString &hall, const QString &password) override;
    bool hallAsksCovers(const QString &hall) override;

private:
    Db &m_db;
};

// What the code dialog does with an entry after "OK".
struct CodeDecision {
    enum class Action {
        Refuse,          // entry back to "0", focus to the entry, the dialog stays open
        Stay,            // the dialog stays open with the entry as typed
        ConversionError, // the entry is not a number: the error box, the dialog stays open
        Close,           // accepted: the dialog closes
        Switch,          // accepted: the dialog asks its second question (nextMode, nextCaption, entry "0")
        ShowPad,         // accepted: the numeric pad is shown, then the dialog closes
        OpenRoleWindow,  // accepted: the window of the mode is shown with roleMark, then the dialog closes
    };
    Action action = Action::Refuse;
    int nextMode = 0;
    QString nextCaption;
    int roleMark = 0;
    std::optional<CodeUser> user;        // the user who passed a user check
    std::optional<QString> operatorName; // recorded as the operator (islemyapan)
    std::optional<QString> waiter;       // becomes the waiter taking the order (CurrentWaiter)
    std::optional<QString> tableWaiter;  // becomes the current table's waiter (Q_master_table.waiter)

    bool accepted() const {
        return action != Action::Refuse && action != Action::Stay && action != Action::ConversionError;
    }
};

// The caption of a mode when the dialog opens with it (empty for a mode the dialog does not know).
QString codeModeCaption(int mode);
// Number modes show their entry plainly; code modes mask it.
bool codeModeIsPlain(int mode);

// Decides the check of one entry in one mode. Reads the users and the hall's settings through lookup,
// the current hall and table from context; changes nothing.
CodeDecision checkCode(int mode, const QString &entry, const Context &context, CodeLookup &lookup);

// Stores what an accepted decision records: the operator, the waiter of the order, the current table's
// waiter (one bound update of the table's header row).
void applyCodeDecision(Db &db, Context &context, const CodeDecision &decision);

// A refusal of the numeric pad: the texts of its task dialog.
struct PadRefusal {
    QString instruction;
    QString content;
    QString expandedText;
};

// The caption of the pad in a mode (empty for a mode it does not know).
QString padModeCaption(int mode);

// Tests a value by the rule of the pad mode; nothing when it passes. subtotal is the current table's
// amount due (compared to the cent), lineQuantity the quantity of the current order line.
std::optional<PadRefusal> checkPadValue(int mode, double value, double subtotal, double lineQuantity);

} // namespace molvet
