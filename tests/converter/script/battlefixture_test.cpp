// A fixture event file that uses every battler, member and battle-scene command form: it
// compiles without a report, and every event walks exactly to the end of its code.
#include <gtest/gtest.h>

#include <string>

#include "../cvfixture.h"
#include "battlercmdfixture.h"
#include "converter/script/eventfile.h"

namespace {

// Four headings in angle brackets split this text into four events, the number the test below
// expects from the table, so a heading added or removed here changes that count too. As a raw
// string it needs no escapes and keeps its line breaks, but a closing parenthesis directly
// followed by a double quote would end it early.
const char *const FIXTURE = R"(# battle events
<selectors>
bcslc(*auto); bcslc(*self,alv); bcslc(*select,); bcslc(*slcmem,-exi); bcslc(*target,mca);
bcslc(<*Alice:next:2,); bcslc(>*Bat:4,cta); bcslc(++1,); bcslc(--1,al2); bcslc(+1,mva); bcslc(-1,);
bcslc(3,-alv); bcmslc(1,2);
<battler>
bc(*auto,exis); bc(*self,,status,atk,org,+=,5); bc(*auto,status,atk,reset);
bc(*auto,cutcond,sleep,org,+=,inf); bc(*auto,cutcond,,org,=,(poison:5,stun:3));
bc(*auto,cutelem,fire,all,>,3); bc(*auto,ampelem,,org,==,(water:-max)); bc(*auto,autcond,org,+=,(bad));
bc(*auto,skill,get,(Ice(pri=2),5)); bc(*auto,skill,lost,Ice); bc(*auto,skill,checkadd,Fire);
bc(*auto,skill,checkall,Heal); bc(*auto,skill,reset); bc(*auto,skill,clear); bc(*auto,skill,capture);
bc(*auto,skill,select); bc(*auto,downefc,=,fade); bc(*auto,downefc,);
bc(*auto,recover,3,(hp:50),(sleep)); bc(*auto,pcond,mp,+=,3); bc(*auto,pcond,cond,sleep,=,max);
bc(*auto,pcond,cond,,+=,(stun:2)); bc(*auto,enekind,=,Bat,fall); bc(*auto,enekind:src,==,mem);
bc(*auto,bchind,=,2); bc(*auto,dropit,+=,(Potion:2(60);Herb(6))); bc(*auto,apr,=,1,2); bc(*auto,apr,==,1);
bc(*auto,move,=5,~3,2); bc(*auto,action,Heal,1,2,*auto); bc(*auto,fmt,=,<); bc(*auto,exilev,cta);
bc(*auto,cdtp2,&,mah|stp); bc(*auto,rannrate,>,50); bc(*auto,sealelem,(fire:1)); bc(*auto,checkfmt,--);
bc(*auto,name,=,reset); bc(*auto,subnames,long,print); bc(*auto,comment,print); bc(*auto,icon,=,3);
bc(*auto,picset,fch,org:walk,=,guard); bc(*auto,picset,face,all,);
bc(*auto,startan,walk,2); bc(*auto,waitstan); bc(*auto,endan); bc(*auto,waitedan); bc(*auto,setdown,fade,1);
bc(*auto,waitdown); bc(*auto,blink,3); bc(*auto,attack,1,(((hp:10),1,2,3,4,5,6),(mp:5),1,,,,1,,,,,,));
<member>
member(head,exp,==,L+5); member(head,exp,>,L7); member(head,exp,<,*Bob); member(_1,exp,+=,10,3,4);
member(head,job,Rank,=,Mage); member(head,job,*all,=,Mage,Knight); member(head,job,*each,swap,Mage,Knight,Mage,Knight);
member(head,job,Class,release,*some); member(head,job,Class,==,Mage); member(head,job,Class,lost,);
member(head,job,Class,exis,slc|chab,(fighters,Mage)); member(head,job,Class,reset); member(head,job,Class,print);
member(head,job,Class,manual); member(head,equip,Armor,change,Potion); member(head,equip,*each,=,Herb,Potion);
member(head,level,+=,2); member(head,lvm,=,9); member(head,lvs,>,1); member(head,jbbase,,Rank,=,3);
member(head,eqbase,all,Weapon,+=,1); member(head,subflg,|=,4); member(head,resetpic,1); member(head,is,*Carol);
member(all,reset); member(%1+1,status,def,org,=,5);
enedf(Bat,+=,3); enedf(*reset); consume; retpos(check); retpos(set,Cave,3,4);
<scene>
beffect(Spark,2,*auto,*self,alv,*target,,al1|slf,3,4); beffect(*gold,0,*auto,,,);
btfield(*def); btfield(*selected); btfield((plain,sea)); frontefc(cave); btchdmg(=,(bad,sleep));
btover(won); btover(lost); btover(escaped); btover(def); btover(7); bttopdsp(Top,(long=x),moon);
btwaitdown; btres(Won!,win); btres(Hm,); btfstevs; exiwarp(1,*all); exiwarp(evf(gold),guard);
)";

using BATTLEFIXTURE = BATTLERTEST;

// The alias gives this suite its own name while the setup, and the capture member read below, come
// from BATTLERTEST.
TEST_F(BATTLEFIXTURE, EveryCommandCompilesAndWalks)
{
    // Declared first so that it outlives the compile: the text is written through it and then read
    // back under the same relative path.
    TEMPGAME game;
    game.write("t_info/battle.txt", FIXTURE);
    SCODETABLE table;
    // Both name lists are null, so the text has to compile without any name that only such a list
    // could supply. A command added to the fixture that needs one has to bring its list along
    // here.
    compileeventfile("t_info/battle.txt", table, nullptr, nullptr);
    // A report does not stop the test, so the walks below still run and show whether the code is
    // damaged as well. The captured texts are printed only on failure.
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
    // This one does stop the test: with an empty table the loop would run zero times and pass
    // without having checked a single event.
    ASSERT_EQ(table.count(), 4);
    for (int i = 0; i < table.count(); i++) {
        std::string why;
        // The walk fills in the reason when it fails, and the message is built only after the call
        // has returned, so it holds the reason for this event.
        EXPECT_TRUE(walkevent(*table.get(i), &why)) << "event " << i << ": " << why;
        // An event without code could reach its end with no command walked, so success above
        // counts only together with a length above zero.
        EXPECT_GT(table.get(i)->len(), 0u);
    }
}

} // namespace
