#include "converter/script/eventfile.h"

#include <cstring>
#include <string>
#include <vector>

#include "converter/cvreport.h"
#include "converter/lines/linereader.h"
#include "converter/script/emitter.h"
#include "converter/script/statements.h"

void compileevent(SBUFFER &code, const char *script, const char *mapevents, const char *mapflags,
                  const std::string &context)
{
    SCOMPILESTATE state;
    SCOMPILEENV env;
    env.mapevents = mapevents;
    env.mapflags = mapflags;
    compilestatements(code, script, env, context, state);

    const std::vector<SLABELPOS> &labels = state.labels;
    for (size_t i = 0; i < labels.size(); i++)
        for (size_t j = i + 1; j < labels.size(); j++)
            if (labels[j].label == labels[i].label) {
                cvreport(context + "goto用フラグ〔" + std::to_string(labels[i].label) + "〕が被ってます",
                         CAPTION_ERROR);
                break;
            }
    for (const SLABELPOS &fix : state.fixups) {
        bool found = false;
        for (const SLABELPOS &label : labels)
            if (label.label == fix.label) {
                patchjump(code, fix.position, label.position);
                found = true;
                break;
            }
        if (!found)
            cvreport(context + "goto用フラグ〔" + std::to_string(fix.label) + "〕が存在しません", CAPTION_ERROR);
    }
    if (!state.ifstack.empty())
        cvreport(context + "：ifコマンドの閉じ忘れが有ります", CAPTION_WARNING);
    if (!state.whilestack.empty())
        cvreport(context + "：whileコマンドの閉じ忘れが有ります", CAPTION_WARNING);
}

void compileeventfile(const char *file, SCODETABLE &table, const char *mapevents, const char *mapflags)
{
    std::string context = std::string("イベント情報「") + file + "」";
    // The file is read once for its header count and its events; one that cannot be opened is
    // reported by its name and then by its context.
    SFGETS reader;
    uint16_t count = 0;
    if (openreport(reader, file))
        count = countheaders(reader);
    table.clear();
    if (count)
        table.resize(count);
    if (!reader.isopen() && !openctx(reader, file, context.c_str()))
        return;
    // Built once and reused: a file holds many events.
    const SSTR where(context.c_str());
    std::string eventcontext, script;
    // A table holds at most 32767 events; a file with more has the rest left uncompiled, since
    // no reference can name them, and says so.
    if (int(count) > table.count())
        cvreport(context + "：イベントの数が" + std::to_string(table.count()) + "個を超えています。残りは変換されません",
                 CAPTION_WARNING);
    // Lines above the first header belong to no event. Left in the reader they would be taken for
    // event 0's header and shift every block onto the event after it, so they are read past here
    // and reported once.
    if (readblockinto(reader, script, "", false))
        cvreport(context + "：最初のイベント名より前に記述が有ります。その記述は変換されません", CAPTION_WARNING);
    for (int i = 0; i < int(count) && i < table.count(); i++) {
        char *header = reader.nextline();
        char name[256];
        copybounded(name, header ? header : "", 255, &where);
        readblockinto(reader, script, "", false);
        eventcontext.assign(context).append(name);
        compileevent(*table.get(i), script.c_str(), mapevents, mapflags, eventcontext);
    }
}
