/*
 * Turns the text of movement patterns into byte code held by the database. loadmvpat empties the
 * pattern table, opens the text and has compilemvpat compile the lines it is given. compilemvpat
 * cuts a line into a name and commands, looks each command word up in mvwords, writes its id and
 * lets compileargs write the operands in the form the table entry names. Mistakes in the text are
 * reported and compiling goes on, so one bad command does not cost the rest of its line. Commands
 * are cut in place, so the line must stay writable and alive until its pattern is done.
 */
#include "converter/script/mvpat.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/loadlines.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/script/emitter.h"
#include "converter/lines/linereader.h"
#include "converter/valueparsers.h"
#include "core/data/containers.h"
#include "core/data/gamedb.h"
#include "core/data/namedrecords.h"

namespace {

// How the arguments of a command are read and written.
enum ARGFORM : uint8_t {
    A_NONE,
    A_I16,     // integer, 16 bits
    A_I8,      // integer, 8 bits
    A_ANS,     // "*" star, integer: value i16 then star byte
    A_SOUND,   // sound name
    A_EVENT,   // event reference
    A_DIRE,    // "+" relative, direction
    A_EVTIME,  // trigger flag words
    A_BLRGN,   // region id list
    A_STARTAN, // action name, integer (default -1)
};

// Ties a script word to the id written for it and to the operand form that compileargs must
// follow. The form fixes how many bytes come after the id, so a change here changes the layout of
// the compiled pattern.
struct SMVWORD {
    const char *word;
    uint16_t id;
    ARGFORM form;
};

// Words are matched whole by strcmp, so the short "l" cannot catch "ld" or "lu", and the order of
// the entries has no effect on the result.
const SMVWORD mvwords[] = {
    {"key", MV_KEY, A_NONE},         {"unkey", MV_UNKEY, A_NONE},       {"waitkey", MV_WAITKEY, A_NONE},
    {"waitnokey", MV_WAITNOKEY, A_NONE}, {"no", MV_NO, A_NONE},         {"rand", MV_RAND, A_NONE},
    {"follow", MV_FOLLOW, A_NONE},   {"unfollow", MV_UNFOLLOW, A_NONE}, {"l", MV_L, A_NONE},
    {"r", MV_R, A_NONE},             {"d", MV_D, A_NONE},               {"u", MV_U, A_NONE},
    {"lu", MV_LU, A_NONE},           {"ru", MV_RU, A_NONE},             {"ld", MV_LD, A_NONE},
    {"rd", MV_RD, A_NONE},           {"fr", MV_FR, A_NONE},             {"bk", MV_BK, A_NONE},
    {"wait", MV_WAIT, A_I16},        {"spd", MV_SPD, A_I16},            {"ans", MV_ANS, A_ANS},
    {"ani", MV_ANI, A_I8},           {"anw", MV_ANW, A_I16},            {"jump", MV_JUMP, A_I16},
    {"float", MV_FLOAT, A_I16},      {"g", MV_G, A_I16},                {"dapr", MV_DAPR, A_NONE},
    {"sound", MV_SOUND, A_SOUND},    {"nostop", MV_NOSTOP, A_I8},       {"diag", MV_DIAG, A_I8},
    {"authit", MV_AUTHIT, A_I8},     {"event", MV_EVENT, A_EVENT},      {"dire", MV_DIRE, A_DIRE},
    {"evtime", MV_EVTIME, A_EVTIME}, {"blrgn", MV_BLRGN, A_BLRGN},      {"startan", MV_STARTAN, A_STARTAN},
    {"waitstan", MV_WAITSTAN, A_NONE}, {"endan", MV_ENDAN, A_NONE},     {"waitedan", MV_WAITEDAN, A_NONE},
    {"blink", MV_BLINK, A_I16},
};

// The arguments of one command. args is null for a command written without brackets.
class SMVARGS {
public:
    SMVARGS(char *args, const std::string &context) : context(context) { tok.cursor = args; }

    // The next argument cut at "," or ")"; null after the missing-argument report.
    const char *plain()
    {
        return check(splitfield(tok.cursor, ",)"));
    }
    // The next argument, brackets kept.
    const char *whole()
    {
        return check(nextfield(tok.cursor, ",)"));
    }
    // The next argument, "" when there is none (no report).
    const char *optional()
    {
        const char *field = nextfield(tok.cursor, ",)");
        return field ? field : "";
    }

    // Held by reference: the string given to the constructor must outlive this object.
    const std::string &context;

private:
    const char *check(const char *field)
    {
        if (!field)
            cvreport(context + "：指定漏れが有ります。", CAPTION_ERROR);
        return field;
    }

    SSCTOK tok;
};

// A missing argument is reported and written as its default, so the commands behind it keep
// their places.
void compileargs(SBUFFER &code, ARGFORM form, SMVARGS &args)
{
    const char *ctx = args.context.c_str();
    switch (form) {
    case A_NONE:
        break;
    case A_I16:
        add16(code, parseint(args.plain(), 0, ctx));
        break;
    case A_I8:
        add8(code, parseint(args.plain(), 0, ctx));
        break;
    case A_ANS: {
        // The star is cut off before the number is parsed but written after it: "*5" gives the
        // 16-bit value 5, then the byte 1.
        const char *field = args.plain();
        uint8_t star = 0;
        if (field && *field == '*') {
            star = 1;
            field++;
        }
        add16(code, parseint(field, 0, ctx));
        add8(code, star);
        break;
    }
    case A_SOUND: {
        const char *field = args.plain();
        add16(code, field ? findkey(consttable.entry(DATATYPE_SOUND).keys.c_str(), ",", field, ctx) : -1);
        break;
    }
    case A_EVENT: {
        const char *field = args.whole();
        // Written even when the argument is missing, in its default state, so that the operand
        // still takes up its place.
        SEVREF ref;
        if (field)
            parseevref(ref, nullptr, field, ctx);
        ref.write(code);
        break;
    }
    case A_DIRE: {
        const char *field = args.plain();
        // "+" is optional and its flag goes first, the reverse of the A_ANS order: "+" and a
        // direction give 1, then the direction.
        uint8_t relative = 0;
        if (field && *field == '+') {
            relative = 1;
            field++;
        }
        add8(code, relative);
        add8(code, field ? parsedirection(field, ctx) : -1);
        break;
    }
    case A_EVTIME:
        // Read through optional(), so leaving out the flag words brings no missing-argument
        // report.
        add8(code, int32_t(parseflags("tk,ht,sr,ov,hl,av,vc,", args.optional(), "|", ctx)));
        break;
    case A_BLRGN: {
        SINDEXARRAY list;
        parseidlist(list, args.optional(), consttable.entry(DATATYPE_REGION).keys.c_str(), nullptr, ctx);
        list.write(code);
        break;
    }
    case A_STARTAN: {
        const char *action = args.whole();
        add16(code, action ? findkey(consttable.entry(DATATYPE_ACTION).keys.c_str(), ",", action, ctx) : -1);
        // Unlike the flag words and region lists, a missing number here is reported before -1 is
        // written.
        add16(code, parseint(args.whole(), -1, ctx));
        break;
    }
    }
}

} // namespace

void compilemvpat(SSCTOK &tok, SBUFFER &code)
{
    // The first field is the pattern's name. It serves only the messages and is not written to the
    // code.
    const char *name = splitfield(tok.cursor, ",");
    std::string context = std::string("移動パターン「") + (name ? name : "") + "」";
    bool yields = false;
    // Brackets are kept together, so the comma in "startan(a,3)" does not split the command.
    while (char *field = nextfield(tok.cursor, ",")) {
        char *open = field;
        // Moves on by whole characters, so only a "(" that begins a character counts as the
        // bracket.
        while (*open && *open != '(')
            open += cvcharlen(open);
        char *args = nullptr;
        if (*open) {
            *open = 0;
            // "wait(5)" is now the word "wait" and the arguments "5)". The closing bracket may
            // stay, because the argument reader treats ")" as a separator.
            args = open + 1;
        }
        const SMVWORD *found = nullptr;
        for (const SMVWORD &w : mvwords)
            if (!std::strcmp(w.word, field)) {
                found = &w;
                break;
            }
        if (!found) {
            // Nothing is written for an unknown word, so the rest of the pattern still runs.
            reportundefined("コマンド", field, context.c_str());
            continue;
        }
        // One yielding command anywhere in the pattern is enough for the check after the loop.
        if (ismvpatyield(found->id))
            yields = true;
        std::string cmdcontext = context + "「" + found->word + "」";
        addid(code, found->id);
        SMVARGS reader(args, cmdcontext);
        compileargs(code, found->form, reader);
    }
    if (!yields) {
        cvreport(context + "：処理を戻すコマンドが有りません。フリーズするので自動で止めます。", CAPTION_ERROR);
        // A line with no commands at all also ends up here and compiles to this single command.
        addid(code, MV_NO);
    }
}

void loadmvpat(SGAMEDB &db)
{
    static const char *file = "t_info/mvpat.txt";
    setprogress("移動パターン情報を解読中…");
    // Done before the file is opened, so a failed open leaves no patterns from an earlier load.
    db.mvpatterns.clear();
    SFGETSTK reader;
    if (!openreport(reader, file))
        return;
    const std::string toomany = std::string(file) + "：移動パターンが多すぎます。32767番目より後は読み込みません。";
    loadlines(reader, db.mvpatterns, MAXRECORDS, toomany.c_str(), [&](int32_t k, char *&cursor) {
        SSCTOK line;
        line.cursor = cursor;
        // Compiles straight into record k, so the code needs no copy afterwards.
        compilemvpat(line, *db.mvpatterns.get(k));
    });
}
