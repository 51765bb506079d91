/*
 * Supplies the test data for the base settings converter in two steps. Constructing the fixture
 * writes the small side files and fills the key lists and settings lines in memory; write() then
 * puts those two on disk and loads the global constant table and usage trackers from them. A test
 * changes the in-memory lines in between, and calls write() again after any later change. The key
 * lists and the settings text depend on each other, since names used in one must exist in the
 * other.
 */
#pragma once
// A game folder whose "t_info/base.txt" fills every positional line, with the key lists and
// small files that section 0 reads, so that a whole conversion of section 0 reports nothing.
// A test may replace lines (numbered from 1 as the settings are) before writebase().
#include <map>
#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/recordline.h"
#include "converter/usage.h"
#include "core/base/report.h"
#include "cvdtype.h"
#include "cvfixture.h"

// The 84 lines of base.txt; line 13 stands for eleven lines, one per picture folder.
inline std::vector<std::string> baselines()
{
    // The digit in most names is the zero-based index in its key list, so s1 to s5 must be stored
    // as 1 to 5, and a value put in the wrong place shows up. Other names count by position: field
    // is second in its list and gives 1.
    std::vector<std::string> l = {
        "My Game",                                        // 1
        "640,480",                                        // 2
        "(b1,b2)",                                        // 3
        "1,1,2,0",                                        // 4
        "1,(Fire)",                                       // 5 skills
        "0",                                              // 6 items
        "0",                                              // 7 enemies
        "0",                                              // 8 groups
        "1,ending",                                       // 9 events
        "2,3",                                            // 10
        "s1,s2,s3,s4,s5",                                 // 11
        "field:5",                                        // 12
    };
    for (int k = 0; k < 11; k++)
        l.push_back("pic" + std::to_string(k) + "/");     // 13
    // Values are chosen so that their stored form is recognisable. The colour 112233 is stored as
    // 0x332211, the rate 0.25 as 900 (0.25 * 3600), and m4 among the key-bound skills as -6 (-2 -
    // 4), while the empty field beside it gives -1. The arguments 1 to 8 of setting 38 reveal
    // which place each event moves to.
    const std::vector<std::string> rest = {
        "100,200",                                        // 14
        "p2,112233,445566,778899,AABBCC,DDEEFF,010203,7,1", // 15
        "f1",                                             // 16
        "c0,c1,c2",                                       // 17
        "9,5,6,7,10",                                     // 18
        "(type=fade,wait=20)",                            // 19
        "1,i2",                                           // 20
        "File,No",                                        // 21
        "r0,r1,r2,r3",                                    // 22
        "k0,k1,k2,k3,k4,k5,k6,k7,k8,k9,k10,k11",          // 23
        "e0,e1,e2,e3,e4,e5,e6,e7,e8",                     // 24
        "d0,d1,d2,d3,d4,d5,d6,d7,d8,d9,d10,d11,d12,d13,d14,d15,d16,d17,d18,d19,d20,d21,d22,d23,d24,d25,d26,d27,d28", // 25
        "opening,ending,3,4,5",                           // 26
        "ending,,1,2,3",                                  // 27
        ",,0,0,0",                                        // 28
        "20,24",                                          // 29
        "3,4",                                            // 30
        "3000,1200,1",                                    // 31
        "6000,0,2",                                       // 32
        "1,0.5,10,2,5,0,2.5,1000,0,-1,0",                 // 33
        "Cure",                                           // 34
        "Fire,Ice,m4,,Cure",                              // 35
        "FF0000",                                         // 36
        "opening,ending(1,2),opening,ending,opening,ending,opening", // 37
        "opening(1),opening(2),opening(3),opening(4),opening(5),opening(6),opening(7),opening(8)", // 38
        "ending,opening",                                 // 39
        "3,i1,i2",                                        // 40
        "p1",                                             // 41
        "(sleep,poison)",                                 // 42
        "(type=zoom)",                                    // 43
        "(type=mosaic)",                                  // 44
        "(type=circle)",                                  // 45
        "(type=flash)",                                   // 46
        "d0,d1,d2",                                       // 47
        "a1,5,6",                                         // 48
        "a2,7",                                           // 49
        "a1,8",                                           // 50
        "1,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,3",        // 51
        "t0,t1,t2,t3,t4,t5,t6,t7,t8,t9",                  // 52
        "1,2,3",                                          // 53
        "25",                                             // 54
        "atk*2,hp",                                       // 55
        "mp",                                             // 56
        "0.25",                                           // 57
        "0.05,1,0,0,4",                                   // 58
        "n0,n1,n2,n3,n4,n5,n6",                           // 59
        "A1,A2,3,1.5,2,inf,3,0.5",                        // 60
        "B1,B2,4,2.5,1,max,2,0.25",                       // 61
        "P1,1,2,0.5,1,1,2,max,3,0.25,0,0,0",              // 62
        "P2,5,3,0.75,2,0,0,inf,0,0,0,0,0",                // 63
        "8",                                              // 64
        "max",                                            // 65
        "C1,C2,5,2,1,1.5,2.5,3.5,(r1,a1,1,2,3),(r2,a2,4,5,6)", // 66
        "B1,B2,0,1,0,0,0,0,(q1,a0,-1,-1,-1)",             // 67
        "3,0.5,0.25,10,20,front,middle,back",             // 68
        "Esc,max,1,2,3,inf,5,6,7",                        // 69
        "Money,min,1,2,3,100,5,6,7",                      // 70
        "60,90",                                          // 71
        "3",                                              // 72
        "sp",                                             // 73
        "3,55",                                           // 74
    };
    // 12 entries, 11 folders and these 61 make 84 lines for 74 settings. Adding or removing an
    // entry shifts all later ones and breaks baseline().
    l.insert(l.end(), rest.begin(), rest.end());
    return l;
}

// The position in baselines() of setting n (1 to 74; 13 is the first picture folder line).
inline size_t baseline(int n)
{
    // The ten extra folder lines push later settings down: 12 gives index 11, 13 gives 12, 14
    // gives 23 and 74 gives 83.
    return n <= 13 ? size_t(n - 1) : size_t(n + 9);
}

class BASEGAME {
public:
    // Neither base.txt nor dtype.txt is written here, so a test can still change both, or
    // overwrite a side file, before write().
    BASEGAME()
    {
        // The order fixes the event numbers: opening is 0 and ending is 1, which the tests compare
        // against.
        game.write("t_info/ev.txt", "<opening>\n<ending>\n");
        game.write("t_info/jobmix.txt", ""); // section 0 always reads the job mixing
        // Keyed by the type number that the trackers in write() use too, such as 8 for the skills.
        // Type 33 takes its names from the event file instead of an inline list. Types 5, 6 and 7
        // have no entry; a test that needs enemies, groups or items adds them.
        lines = {{0, {TYPENAMES, ""}},
                 {1, {"*(m0,m1,m2,m3,m4)", ""}},
                 {8, {"*(Cure,Fire,Ice)", ""}},
                 {10, {"*(sleep,poison)", ""}},
                 {12, {"*(str,vit,atk,def)", ""}},
                 {13, {"*(hp,mp,sp)", ""}},
                 {16, {"*(town,field)", ""}},
                 {17, {"*(s0,s1,s2,s3,s4,s5)", ""}},
                 {18, {"*(i0,i1,i2)", ""}},
                 {23, {"*(c0,c1,c2)", ""}},
                 {24, {"*(f0,f1)", ""}},
                 {25, {"*(p0,p1,p2)", ""}},
                 {27, {"*(b0,b1,b2)", ""}},
                 {29, {"*(a0,a1,a2)", ""}},
                 {30, {"*(d0,d1,d2)", ""}},
                 {33, {"/t_info/ev.txt", ""}},
                 {36, {"*(v0,v1)", ""}}};
        base = baselines();
        std::string sys;
        // The tests check both ends, text0 and text51.
        for (int i = 0; i < 52; i++)
            sys += "text" + std::to_string(i) + "\n";
        game.write("t_info/sysmsg.txt", sys);
        game.write("t_info/btlflag.txt", "dg,1\nbtm,0\nlevel,3\n");
        game.write("t_info/evflagsw.txt", "sw1,*inbtl:btm,2,1\nsw2,*inmap:gate,3,1\nsw3,level,0,1\n");
        game.write("t_info/condflag.txt", "");
        // atk, def and vit must be names in list 12 above.
        game.write("t_info/dmgeq.txt", "std,Standard,atk,def,,,,,,,,,,,vit\n");
        game.write("t_info/ustime.txt", "always,Always,1,,0\n");
        for (const char *f : {"defmapflag", "dskflag", "elemflag", "jobflag", "jobmix", "mvpat", "shop", "timerflag"})
            game.write(std::string("t_info/") + f + ".txt", "");
    }
    // The constant table is global, so its keys would otherwise remain for the next test.
    ~BASEGAME() { consttable.clear(); }

    // Writes base.txt and dtype.txt, then loads the constant table, the fixed key lists and the
    // usage trackers the way a conversion starts.
    void write()
    {
        std::string text;
        for (const std::string &l : base)
            text += l + "\n";
        game.write("t_info/base.txt", text);
        // Both files must be on disk before loadconsttable() runs.
        writedtype(game, lines);
        // Takes the reports raised while the lists load, apart from those a test checks for
        // loadbase().
        REPORTCAPTURE quiet;
        loadconsttable();
        initkeylists();
        SUSAGETRACKER *trackers[] = {&usedskills, &useditems, &usedenemies, &usedgroups, &usedevents};
        // Paired by index with the trackers above, in the order of settings 5 to 9: skills, items,
        // enemies, groups, events.
        const int16_t types[] = {8, 7, 5, 6, 33};
        for (int i = 0; i < 5; i++) {
            // The trackers are global and keep ids from an earlier load, so each is emptied before
            // it is set up for its list.
            trackers[i]->clear();
            inittracker(*trackers[i], types[i]);
        }
    }
    // Takes effect at the next write(). n must be 1 to 74 and still within base, as the index is
    // unchecked; 13 replaces just the first folder line. A line break in the text would shift
    // every later setting.
    void set(int n, const std::string &text) { base[baseline(n)] = text; }

    TEMPGAME game;
    std::map<int, DTYPELINE> lines;
    // One entry per physical line, without its line break. A test may shorten it to imitate a file
    // that ends early.
    std::vector<std::string> base;
};
