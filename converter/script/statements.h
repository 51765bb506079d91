#pragma once
// The statement compiler: cuts a script into statements at ";", finds each command word in the
// command table, lets the command write its id and operands, and checks that it read exactly
// its operands. Command families add themselves to the table (commandtable.cpp).
#include <cstdint>
#include <string>

#include "converter/script/compilestate.h"
#include "converter/script/opreader.h"

// What a command's rule works with.
struct SSTMTCTX {
    SBUFFER &code;
    SOPREADER &ops;  // the statement's operand fields
    SCOMPILEENV env; // names, with the event's current evarg names
    SCOMPILESTATE &state;
    const SCOMPILEENV &outer;     // the environment handed to the event (for macro expansions)
    const std::string &evcontext; // the event's message context
    const std::string &context;   // the command context: event context, word and "コマンド"
    const char *word;
};

using STMTRULE = void (*)(SSTMTCTX &ctx);

struct SSTMTCMD {
    const char *word;
    STMTRULE rule;
};

// A family's commands, ended by an entry with a null word.
struct SSTMTFAMILY {
    const SSTMTCMD *commands;
};

// The fixed families in the order their words are compared, ended by a null entry
// (commandtable.cpp: each command family adds one line there). A family X lives in X.cpp.
const SSTMTFAMILY *statementfamilies();

// The rule of a word; null when no command has it. Words compare byte for byte.
STMTRULE findstatement(const char *word);
// Adds or replaces a command at run time (tests and tools); the fixed families come first.
void registerstatement(const char *word, STMTRULE rule);
void unregisterstatement(const char *word);

// Compiles every statement of script into code.
void compilestatements(SBUFFER &code, const char *script, const SCOMPILEENV &env, const std::string &context,
                       SCOMPILESTATE &state);

// The control-flow family (controlcommands.cpp).
extern const SSTMTCMD controlcommands[];
// Messages and choices (messagecommands.cpp).
extern const SSTMTCMD messagecommands[];
// Screen pictures and event flow (flowcommands.cpp).
extern const SSTMTCMD flowcommands[];
// Flags, variables and timers (variablecommands.cpp).
extern const SSTMTCMD variablecommands[];
// Settings, map data, sound and music (settingcommands.cpp).
extern const SSTMTCMD settingcommands[];
// Screen effects, view and window styles (screencommands.cpp).
extern const SSTMTCMD screencommands[];
// Field characters: fcslc, fc, fcactor, fcwait, fcscroll (fccommands.cpp).
extern const SSTMTCMD fccommands[];
// The map commands changemap and mc (mapcommands.cpp).
extern const SSTMTCMD mapcommands[];
// The battle command (battlecommands.cpp).
extern const SSTMTCMD battlecommands[];
// Item, collection, shop and party commands: item, zukan, buy, party, enparty (itemcommands.cpp).
extern const SSTMTCMD itemcommands[];
// Member selection and acquisition dialogs: memslc, memslcbox, getdlg (memdialogcommands.cpp).
extern const SSTMTCMD memdialogcommands[];
// The member commands: member, enedf, consume, retpos (membercommands.cpp).
extern const SSTMTCMD membercommands[];
// The battle-scene commands, ids 100 to 112 (battlescenecommands.cpp).
extern const SSTMTCMD battlescenecommands[];
