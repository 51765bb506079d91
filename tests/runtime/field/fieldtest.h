#pragma once
// A field built by hand: a small grid, a few cell kinds and characters, patterns in the database.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "core/base/sbuffer.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/field.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"

// Pattern code from 16-bit words (ids and 16-bit operands alike).
inline SBUFFER mvcode(std::initializer_list<int> words)
{
    SBUFFER b;
    for (int w : words)
        b.adddata(uint32_t(w), 2);
    return b;
}

class FIELDTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamedb.base.screenwidth = 640;
        gamedb.base.screenheight = 480;
        gamedb.mvpatterns.clear();
        gamestate.reset();
        keystate.clear();
        fieldcharas.clear();
        field = std::make_unique<CFIELD>();
        // 10 x 8, kind 0 everywhere; kind 1 needs ability 5 to enter.
        field->grid = CMAP(10, 8, 1, 0);
        field->mapinfo.cells.resize(2);
        field->mapinfo.cells.get(1)->regions.add(5);
        field->mapnumber = 0;
    }
    void TearDown() override
    {
        field.reset();
        gamedb.mvpatterns.clear();
        fieldcharas.clear();
        keystate.clear();
    }
    // Adds a map character standing at (x, y) with a speed and a pattern number; returns its index.
    int addchara(int x, int y, int speed, int pattern)
    {
        CFCHARA c;
        c.chara.x = int16_t(x);
        c.chara.y = int16_t(y);
        c.chara.speed = int16_t(speed);
        c.chara.mvpat = int16_t(pattern);
        c.chara.tmpmvpat = -1;
        c.chara.visible = 1;
        c.chara.id = int16_t(field->mapinfo.charas.count());
        field->mapinfo.charas.charas.push_back(c);
        field->buildcharalist();
        return field->mapinfo.charas.count() - 1;
    }
    CFCHARA &chara(int i) { return *field->chara(i); }
    int pattern(std::initializer_list<int> words) { return gamedb.mvpatterns.add(mvcode(words)); }

    std::unique_ptr<CFIELD> field;
};
