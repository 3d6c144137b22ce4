#pragma once

// The customer picker's data: the customer cards it offers (never a hall's own "Kasa" account), the
// in-house hotel guests by room, the wristband check, the balances recomputed from the movements, the
// new customer card, and the customer put on or taken off a table with the table's totals recomputed.

#include "app/data/table_ref.h"
#include "platform/task_text.h"
#include "tableservice/common/totals.h"

#include <QList>
#include <QString>

namespace molvet {

class Db;

namespace customer_picker {

// Plain messages.
inline const QString WristbandCustomer = QStringLiteral("Bileklik Sistemine Kayıtlı Müşteriyi Burdan Seçemezsiniz");
inline const QString PhoneMissing = QStringLiteral("Telefon veya Kod Yazınız ");
// A telephone is the new card's account number; one that another card already has would merge two ledgers.
inline const QString PhoneTaken =
    QStringLiteral("Bu telefon numarası başka bir carinin hesap numarası olarak kayıtlı. Kart eklenmedi.");
// "B/A Güncelle": a Yes/No box with its caption.
inline const QString UpdateCaption = QStringLiteral("ATTENTION ....");
inline const QString UpdateQuestion =
    QStringLiteral("Borç Alacak Güncelleme Yapılsın mı? Do you want to update records ?");

// The group of a new card and of the halls' own accounts, which the picker never offers.
inline const QString NewCardGroup = QStringLiteral("MUSTERI");
inline const QString HallAccountGroup = QStringLiteral("Kasa");

// The widths of the new card's fields.
constexpr int CodeLimit = 20, NameLimit = 40, PhoneLimit = 15, AddressLimit = 240, TaxOfficeLimit = 19,
              TaxNumberLimit = 19, FaxLimit = 15;

} // namespace customer_picker

// One card as the picker shows it, with what the invoice and the account window read of it.
struct PickerCard {
    QString HESNO, HESADI, Grup, muhasebekodu, Adres, Verda, Verno;
    double auto_ind = 0, ustlimit = 0, Bakiye = 0;
};

// One in-house guest (Q_Pda_Rack).
struct GuestRoom {
    QString odano, musteriadi, pansiyon, uyruk;
};

// Which statement lists the cards: every card, or those whose name or accounting code begins with a text.
enum class CardSearch { All, ByName, ByCode };

// The fields of the new customer card.
struct NewCard {
    QString unv;  // name (HESADI)
    QString tel;  // telephone: Telefon and the account number HESNO
    QString ad1;  // address
    QString verd; // tax office
    QString vno;  // tax number
    QString fax;
    QString grp = customer_picker::NewCardGroup;
    bool cariKodu = true; // the telephone is also the accounting code
};

// Why the new card was not added; None when it was.
enum class NewCardStop { None, NameEmpty, PhoneEmpty, NameTaken, PhoneTaken };

class CustomerPicker {
public:
    explicit CustomerPicker(Db &db) : m_db(db) {}

    // The cards of a search, by name, never a "Kasa" account. The text is a prefix, its case ignored
    // the Turkish way (prefixMatch of app/db/text_search.h) and a typed "%" or "_" taken literally,
    // alike on both databases; an empty text lists every card whose searched column is set.
    QList<PickerCard> cards(CardSearch search, const QString &text = {});
    // The in-house guests, by room.
    QList<GuestRoom> rooms();
    // The account is registered to the wristband system (A_Pool).
    bool onWristband(const QString &hesno);

    // "B/A Güncelle": every card whose account number has movements gets the sums of its movements as
    // debit, credit and balance, in one statement; cards without movements keep theirs. Returns the
    // number of cards set.
    int updateBalances();

    // "Ekle" of the new card: the checks in order, then the card inserted; all in one transaction.
    NewCardStop addCard(const NewCard &card);

    // "Cari Seç": the customer (or room) name into the table's header, the totals recomputed, and the
    // bill marked not printed when the amount due changed; one transaction. False when the table has
    // no lines (nothing is written).
    bool putOnTable(const TableRef &table, const QString &name, TotalsResult *totals = nullptr);
    // "Cari Iptal": the customer off the table, its discount and service cleared, the amount due back to
    // the line total, then recomputed; the bill marked not printed when the amount due changed.
    void takeOffTable(const TableRef &table, TotalsResult *totals = nullptr);

private:
    // Recomputes the table (its header already locked) and clears adisyaz when the amount due moved away
    // from before.
    TotalsResult recompute(const TableRef &table, double dueBefore);

    Db &m_db;
};

} // namespace molvet
