#pragma once
// The number entry dialog: a decimal number edited digit by digit. Item dialogs use it for the
// quantities they buy, sell, store and take out, events for a plain number and for moving money
// between the party and the bank. Every value is checked against what the party can afford or
// hold, and the dialog carries out the transaction itself, staying open for the next one.
#include <cstdint>

#include "core/data/shoprecords.h"
#include "runtime/dialogs/dialog.h"

class SPARTY;

enum NUMINPUTKIND : uint8_t {
    NUMINPUT_BUY = 1,     // with an item; deposit in a money transfer
    NUMINPUT_SELL = 2,    // with an item (discarding: unit price 0); withdraw in a money transfer
    NUMINPUT_TAKEOUT = 3, // out of the storage bag
    NUMINPUT_PUTIN = 4,   // into the storage bag
};
enum NUMINPUTITEM : int16_t { NUMINPUT_PLAIN = -1, NUMINPUT_MONEY = -2 };

class CINPNUMDLG : public CSELECTBASE {
public:
    // The most digits a value has: 10^18 - 1 still fits 64 bits.
    static constexpr int MAXDIGITS = 18;
    static constexpr int64_t MONEYLIMIT = 9999999999999999LL;

    // parent: the dialog or task whose style this copies (the caller attaches this as its child).
    // entry: the shop entry bought from (kind 1 with an item), copied. maximum < 0: none.
    CINPNUMDLG(CESSENCE *parent, const char *prompt, int digits, int32_t x, int32_t y, int64_t unitprice,
               const SSHOPENTRY *entry, int64_t minimum, int64_t maximum, int64_t start, uint8_t kind, int16_t item,
               uint8_t cancelable);

    void decide() override;
    void cancel() override;
    void extra2() override;
    void extra3() override;
    void cursordown() override;
    void cursorup() override;
    void drawcontents(int32_t x, int32_t y) override;

    // Brings the value within the limits; an excessive value becomes 0 in mode 0 and the
    // largest allowed value in mode 1.
    void clamp(int mode);
    // The text under the digits: money after, bank after, count held after.
    SSTR valuetext() const;
    // The window for the current value.
    void layout();
    // The digit shown in column c (0 the leftmost).
    int digitat(int c) const;

    int64_t value = 0;
    int64_t unitprice = 0;
    int64_t minimum = 0;
    int64_t maximum = -1;
    uint8_t kind = 0;
    int16_t item = NUMINPUT_PLAIN;
    int32_t posx = 0, posy = 0;
    SSHOPENTRY entry;
    bool hasentry = false;
    SSTR prompt;

private:
    void setdigit(int digit);
};

// The bank of money transfers: event flag words 5 and 6.
int64_t bankmoney();
void setbankmoney(int64_t amount);
