#include "converter/consttable.h"

#include <cstring>
#include <string>

#include "converter/lines/linecursor.h"
#include "converter/cvreport.h"
#include "converter/tokenizer.h"
#include "converter/scanner.h"

SCONSTTABLE consttable;

KEYLIST keybtlflag, keycondflag, keydefmapflag, keydmgeq, keydskflag, keyelemflag, keyevflagsw, keyjobflag,
    keymvpat, keyshop, keytimerflag, keyustime;

void SCONSTENTRY::parse(char *&cursor)
{
    splitorempty(cursor, ",)");
    typetext = splitorempty(cursor, ",)");
    nextorempty(cursor, ",)");
    splitorempty(cursor, ",)");
    const char *source = nextorempty(cursor, ",)");
    if (source[0] == '*') {
        const char *list = skipparen(source + 1);
        const char *close = std::strchr(list, ')');
        keys = KEYLIST(std::string(list, close ? close : list + std::strlen(list)).c_str());
        file = SSTR("");
    } else if (source[0] == '/') {
        file = SSTR(source + 1);
        keys = headerkeylist(source + 1);
    } else {
        file = SSTR(source);
        keys = filekeylist(source);
    }
}

const SCONSTENTRY &SCONSTTABLE::entry(int32_t n) const
{
    static const SCONSTENTRY none;
    if (n < 0 || n >= int32_t(entries.size())) {
        report("定数取得：不正なインデックスが指定されました。", CAPTION_WARNING);
        return none;
    }
    return entries[size_t(n)];
}

void loadconsttable()
{
    consttable.clear();
    SFGETSTK reader;
    if (!openreport(reader, "t_info/dtype.txt"))
        return;
    int32_t lines = countlines(reader);
    if (lines > 0x7FFF)
        lines = 0x7FFF;
    consttable.entries.resize(size_t(lines));
    for (int32_t i = 0; i < lines && reader.nextline(); i++)
        consttable.entries[size_t(i)].parse(reader.cursor);
}

int32_t picturecategory(int32_t type)
{
    static const int32_t categories[] = {7, 6, 3, 4, 5, 0, 1, 2};
    if (type < 18 || type > 25)
        return -1;
    return categories[type - 18];
}

void initkeylists()
{
    keybtlflag = filekeylist("t_info/btlflag.txt");
    keycondflag = namedlist("t_info/condflag.txt");
    keydefmapflag = filekeylist("t_info/defmapflag.txt");
    keydmgeq = filekeylist("t_info/dmgeq.txt");
    keydskflag = filekeylist("t_info/dskflag.txt");
    keyelemflag = namedlist("t_info/elemflag.txt");
    keyevflagsw = namedlist("t_info/evflagsw.txt");
    keyjobflag = namedlist("t_info/jobflag.txt");
    keymvpat = filekeylist("t_info/mvpat.txt");
    keyshop = filekeylist("t_info/shop.txt");
    keytimerflag = filekeylist("t_info/timerflag.txt");
    keyustime = filekeylist("t_info/ustime.txt");
}
