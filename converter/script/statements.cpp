#include "converter/script/statements.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "converter/cvreport.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"

namespace {

struct SEXTRACMD {
    std::string word;
    STMTRULE rule;
};

std::vector<SEXTRACMD> &extracommands()
{
    static std::vector<SEXTRACMD> list;
    return list;
}

// The fixed commands by word, made once: every statement of every event looks its word up.
// Where two families spell a word alike, the first family's rule is the one found.
const std::unordered_map<std::string_view, STMTRULE> &commandindex()
{
    static const std::unordered_map<std::string_view, STMTRULE> index = [] {
        std::unordered_map<std::string_view, STMTRULE> words;
        for (const SSTMTFAMILY *f = statementfamilies(); f->commands; f++)
            for (const SSTMTCMD *c = f->commands; c->word; c++)
                words.try_emplace(c->word, c->rule);
        return words;
    }();
    return index;
}

} // namespace

STMTRULE findstatement(const char *word)
{
    const auto &index = commandindex();
    if (auto it = index.find(word); it != index.end())
        return it->second;
    for (const SEXTRACMD &c : extracommands())
        if (c.word == word)
            return c.rule;
    return nullptr;
}

void registerstatement(const char *word, STMTRULE rule)
{
    for (SEXTRACMD &c : extracommands())
        if (c.word == word) {
            c.rule = rule;
            return;
        }
    extracommands().push_back({word, rule});
}

void unregisterstatement(const char *word)
{
    auto &list = extracommands();
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].word == word) {
            list.erase(list.begin() + long(i));
            return;
        }
}

void compilestatements(SBUFFER &code, const char *script, const SCOMPILEENV &env, const std::string &context,
                       SCOMPILESTATE &state)
{
    std::string text(script ? script : "");
    char *cursor = text.data();
    // The command context of each statement, built in one buffer kept over the statements, with
    // room for the usual word from the start.
    std::string command;
    command.reserve(context.size() + 48);
    while (!state.ended) {
        char *statement = nextfield(cursor, ";");
        if (!statement)
            return;
        // The word runs to the first "(" wherever it stands; blanks before it stay part of it.
        char *open = statement;
        while (*open && *open != '(')
            open += cvcharlen(open);
        const char *operands = "";
        if (*open) {
            *open = 0;
            operands = open + 1;
        }
        const char *word = statement;
        SOPREADER ops(operands);
        command.assign(context).append(word).append("コマンド");
        SSTMTCTX ctx{code, ops, state.env(env), state, env, context, command, word};
        if (STMTRULE rule = findstatement(word)) {
            rule(ctx);
        } else if (!*word) {
            cvreport(context + "：セミコロンが余分に重複しています。", CAPTION_WARNING);
            ops.setshort();
        } else {
            cvreport(ctx.context + "は定義されていません。", CAPTION_ERROR);
        }
        if (state.ended)
            return;
        if (ops.isshort())
            cvreport(ctx.context + "のデータが不足しています。", CAPTION_ERROR);
        else if (ops.more())
            cvreport(ctx.context + "のデータが過剰です。", CAPTION_ERROR);
    }
}
