#pragma once
// A large valid game made from a small one: every definition of the kinds that a game has many
// of is written n times, copy k > 0 with "_c<k>" after its key and after every reference to a
// key of those kinds, so each copy refers to its own definitions and the whole converts with as
// few reports as the small game. Each map definition gets a copy per k with its event file;
// one event per copy names every item, skill, enemy, group and common event of the copy, so no
// copy reports unused definitions. Used by the conversion benchmark and the converter's tests.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace gamecopies {

// The kinds written n times: members, parties, enemies, groups, items, skills, jobs, music,
// sounds, the five picture kinds up to effect pictures, effects, battlefields, maps, actions,
// down effects, battle regions, warp points, common events, event flags, string variables.
inline const int COPIEDTYPES[] = {3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 20, 21, 22,
                                  26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
constexpr int EVENTTYPE = 33;
// The kinds the event of each copy names through id(type:key).
inline const int NAMEDTYPES[] = {5, 6, 7, 8, 33};

inline std::string readall(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeall(const std::filesystem::path &p, const std::string &text)
{
    std::ofstream(p, std::ios::binary) << text;
}

inline std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

inline bool blank(const std::string &l) { return l.find_first_not_of(" \t") == std::string::npos; }
inline bool comment(const std::string &l) { return !l.empty() && l[0] == '#'; }
inline std::string firstfield(const std::string &l)
{
    std::string f = l.substr(0, l.find(','));
    size_t a = f.find_first_not_of(" \t"), b = f.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : f.substr(a, b - a + 1);
}
inline std::string header(const std::string &l)
{
    size_t close = l.find('>');
    return l.size() > 1 && l[0] == '<' && close != std::string::npos ? l.substr(1, close - 1) : std::string();
}
inline bool word(unsigned char c) { return std::isalnum(c) || c == '_'; }
inline bool leadbyte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

class COPIER {
public:
    COPIER(const std::filesystem::path &game) : game(game)
    {
        for (const std::string &l : lines(readall(game / "t_info/dtype.txt"))) {
            std::vector<std::string> f;
            std::stringstream in(l);
            for (std::string x; std::getline(in, x, ',');)
                f.push_back(x);
            if (f.size() < 5 || f[0].empty() || !std::isdigit(static_cast<unsigned char>(f[0][0])))
                continue;
            std::string file = f[4];
            if (!file.empty() && file[0] == '/')
                file.erase(0, 1);
            files[std::stoi(f[0])] = file;
            if (l.find("*(") != std::string::npos) {
                std::string list = l.substr(l.find("*(") + 2);
                list = list.substr(0, list.find(')'));
                inlinelists[std::stoi(f[0])] = list;
            }
        }
        std::set<std::string> copiedfiles;
        for (int t : COPIEDTYPES) {
            copiedfiles.insert(files[t]);
            for (const std::string &k : keysof(t))
                keys.insert(k);
        }
        std::set<std::string> fixed;
        for (auto &e : std::filesystem::directory_iterator(game / "t_info")) {
            std::string rel = "t_info/" + e.path().filename().string();
            if (e.path().extension() != ".txt" || copiedfiles.count(rel))
                continue;
            for (const std::string &l : lines(readall(e.path())))
                if (!blank(l) && !comment(l))
                    fixed.insert(firstfield(l));
        }
        for (auto &[t, list] : inlinelists) {
            std::stringstream in(list);
            for (std::string x; std::getline(in, x, ',');)
                fixed.insert(x);
        }
        for (const std::string &k : keys)
            if (!fixed.count(k))
                references.insert(k);
    }

    // The keys of kind t in the small game, in order.
    std::vector<std::string> keysof(int t) const
    {
        std::vector<std::string> out;
        auto f = files.find(t);
        if (f == files.end() || f->second.rfind("*(", 0) == 0)
            return out;
        for (const std::string &l : lines(readall(game / f->second))) {
            if (t == EVENTTYPE) {
                if (!header(l).empty())
                    out.push_back(header(l));
            } else if (!blank(l) && !comment(l)) {
                out.push_back(firstfield(l));
            }
        }
        return out;
    }

    // Renames the references of copy k in text. In event code a word that begins a line or is
    // followed by ";" is a command, never a reference.
    std::string rename(const std::string &text, int k, bool eventcode) const
    {
        std::string out;
        out.reserve(text.size() + text.size() / 8);
        const std::string suffix = "_c" + std::to_string(k);
        size_t i = 0;
        while (i < text.size()) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (leadbyte(c) && i + 1 < text.size()) {
                out.append(text, i, 2);
                i += 2;
                continue;
            }
            if (!word(c)) {
                out += char(c);
                i++;
                continue;
            }
            size_t j = i;
            while (j < text.size() && word(static_cast<unsigned char>(text[j])))
                j++;
            std::string w = text.substr(i, j - i);
            out += w;
            bool command = false;
            if (eventcode) {
                size_t after = text.find_first_not_of(" \t", j);
                command = i == 0 || text[i - 1] == '\n' || (after != std::string::npos && text[after] == ';');
            }
            if (!command && references.count(w))
                out += suffix;
            i = j;
        }
        return out;
    }

    // Writes the copied game into folder out (which must not exist).
    void write(const std::filesystem::path &out, int n) const
    {
        std::filesystem::copy(game, out, std::filesystem::copy_options::recursive);
        for (int t : COPIEDTYPES) {
            auto f = files.find(t);
            if (f == files.end() || f->second.rfind("*(", 0) == 0)
                continue;
            std::vector<std::string> source = lines(readall(game / f->second));
            std::string text;
            for (const std::string &l : source)
                if (comment(l))
                    text += l + "\n";
            for (int k = 0; k < n; k++)
                for (const std::string &l : source)
                    if (!comment(l) && (t == EVENTTYPE || !blank(l)))
                        text += (k ? copyline(l, k, t == EVENTTYPE) : l) + "\n";
            writeall(out / f->second, text);
        }
        for (int k = 1; k < n; k++) {
            const std::string suffix = "_c" + std::to_string(k);
            bool named = false;
            for (auto &e : std::filesystem::directory_iterator(game / "t_info/map")) {
                std::string stem = e.path().stem().string();
                std::string text = rename(readall(e.path()), k, true);
                replaceall(text, "_ev.txt", "_ev" + suffix + ".txt");
                replaceall(text, suffix + ".dat", ".dat");
                bool events = stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_ev") == 0;
                if (events && !named) {
                    if (!text.empty() && text.back() != '\n')
                        text += '\n';
                    text += "<usecopy>\n";
                    for (int t : NAMEDTYPES)
                        for (const std::string &key : keysof(t))
                            text += "evflag(" + rename(flagname(), k, false) + ", =, id(" + typename_(t) + ":" + key +
                                    suffix + "));\n";
                    named = true;
                }
                writeall(out / "t_info/map" / (stem + suffix + ".txt"), text);
            }
        }
    }

private:
    std::string copyline(const std::string &l, int k, bool eventcode) const
    {
        const std::string suffix = "_c" + std::to_string(k);
        if (eventcode) {
            std::string h = header(l);
            if (h.empty())
                return rename(l, k, true);
            return "<" + h + suffix + ">" + rename(l.substr(h.size() + 2), k, false);
        }
        if (blank(l))
            return l;
        size_t comma = l.find(',');
        std::string key = comma == std::string::npos ? l : l.substr(0, comma);
        std::string rest = comma == std::string::npos ? std::string() : l.substr(comma);
        return key + suffix + rename(rest, k, false);
    }

    // The data type names (datatype.txt's keys), by kind.
    std::string typename_(int t) const
    {
        std::vector<std::string> names;
        for (const std::string &l : lines(readall(game / files.at(0))))
            if (!blank(l) && !comment(l))
                names.push_back(firstfield(l));
        return t < int(names.size()) ? names[size_t(t)] : std::string();
    }

    // An event flag of the game (the first one) that the naming event sets.
    std::string flagname() const
    {
        std::vector<std::string> flags = keysof(34);
        return flags.empty() ? std::string() : flags.front();
    }

    static void replaceall(std::string &text, const std::string &from, const std::string &to)
    {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }

    std::filesystem::path game;
    std::map<int, std::string> files;
    std::map<int, std::string> inlinelists;
    std::set<std::string> keys;
    std::set<std::string> references;
};

} // namespace gamecopies
