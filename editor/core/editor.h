#pragma once
// The map editor without its windows: the edited map, the tools, undo, the view, the pointer,
// keys, menu commands, scroll bars, and the pictures of the canvas, palette and pen windows,
// composed in pixel buffers. The wxWidgets program feeds it events and shows what it draws.
#include "editor/core/autotile.h"
#include "editor/core/pixmap.h"
#include "editor/core/tilelist.h"

#include <string>
#include <vector>

// Menu command ids.
enum EDCOMMAND : int {
    CMD_EXIT = 105,
    CMD_HELP = 104,
    CMD_SAVE = 32771,
    CMD_LOAD = 32772,
    CMD_IMAGE = 32774,
    CMD_HLINK = 32777,
    CMD_HCUT = 32778,
    CMD_VLINK = 32779,
    CMD_VCUT = 32780,
    CMD_VLOOP = 32781,
    CMD_HLOOP = 32782,
    CMD_UNDO = 32783,
    CMD_ADDLAYEREND = 32784,
    CMD_DELLAYEREND = 32785,
    CMD_DELLAYERHERE = 32786,
    CMD_PEN = 32787,
    CMD_BRUSH = 32788,
    CMD_NOCORRECT = 32789,
    CMD_FILL = 32790,
    CMD_RECOLOUR = 32791,
    CMD_ALIGN = 32792,
    CMD_CLEARLAYER = 32793,
    CMD_PASTE = 32794,
    CMD_COPY = 32795,
    CMD_INSCOLUMN = 32796,
    CMD_DELCOLUMN = 32797,
    CMD_INSROW = 32798,
    CMD_DELROW = 32799,
    CMD_ADDLAYERHERE = 32800,
    CMD_PALETTEWIN = 32801,
    CMD_PALETTEPASTE = 32802,
    CMD_RECT = 32803,
    CMD_GRID = 32804,
    CMD_GRIDSET = 32805,
    CMD_ZOOM1 = 32806,
    CMD_ZOOM2 = 32807,
    CMD_ZOOM4 = 32808,
    CMD_ZOOM8 = 32809,
    CMD_RESETVIEW = 32810,
    CMD_COMPOSITE = 32811,
    CMD_PENWIN = 32812,
};

// Keys of the main window, as the program maps them (numpad keys with NumLock on or off).
enum class EDKEY {
    PAGEUP, PAGEDOWN, HOME, END, LEFT, RIGHT, UP, DOWN, INSERT, DELETE,
    C, P, V, W, Q, R, L, S, Y,
    NUM0, NUM1, NUM2, NUM3, NUM4, NUM5, NUM6, NUM7, NUM8, NUM9,
};

// What the program has to do after an event.
enum class EDACTION { NONE, OPENDIALOG, OPENDIALOGKEY, SAVEDIALOG, IMAGEDIALOG, GRIDDIALOG, HELP, EXIT, TOGGLEPALETTE, TOGGLEPEN };

enum class EDSCROLL { LINEUP, LINEDOWN, PAGEUP, PAGEDOWN, THUMB };

struct SSCROLLBAR {
    int min = -1, max = 0, page = 1, pos = 0;
};

class CEDITOR {
public:
    static constexpr int CELL = 32;
    // Widest palette the window system accepts (X windows stop at 32,767 pixels); tiles further
    // right in a very long row are reached with Num4 / Num6.
    static constexpr int MAXPALETTECOLUMNS = 32767 / CELL;
    static constexpr int PASSLIMIT = 10000;

    CEDITOR();

    // --- state of the edited map and the tools
    CMAP map;
    CMAP undo;
    CMAP clip;
    int layer = 0;
    int reflayer = 0;
    uint16_t tile = 0;
    int modcount = 0;
    int savedmodcount = 0;
    bool selecting = false;
    SCELLPOS selstart{0, 0};
    CAUTOTILE autotile; // bases and edge modes
    CTILELIST tiles;
    std::string titletext; // Shift-JIS
    bool titlestar = false;
    std::string title() const { return titlestar ? titletext + "*" : titletext; }

    // --- state of the view
    int viewx = 0, viewy = 0;
    int zoom = 1;
    bool grid = true;
    int gridw = 16, gridh = 16;
    bool composite = false;
    int pen = CMD_PEN;
    int borderdrag = 0;
    bool drawing = false, picking = false, focus = true;
    bool focusclick = false; // the left button went down only to bring the focus back
    int pointerx = 0, pointery = 0;
    bool fullredraw = true;
    int palettescroll = 0;
    int palettepointer = -1; // tile under the pointer in the palette window
    int penpointer = -1;     // icon under the pointer in the pen window
    int hthumb = 0, vthumb = 0;

    // --- tools (map coordinates)
    void pushundo();
    void undoswap();
    void penstroke(int x, int y);
    void brushstroke(int x, int y);
    void plainstroke(int x, int y);
    void floodfill(int x, int y);
    void recolour(int x, int y);
    void alignref(int x, int y);
    void pasteclip(int x, int y);
    void selectstart(int x, int y);
    void copyend(int x, int y);
    void rectend(int x, int y);
    void palettepasteend(int x, int y);
    void insertcolumn(int x);
    void deletecolumn(int x);
    void insertrow(int y);
    void deleterow(int y);
    void clearlayer();
    void addlayerend();
    void deletelastlayer();
    void addlayerhere();
    void deletelayerhere();
    // Saves for undo and changes the bounds; cells coming in take the current tile, cells that
    // were empty stay empty.
    void resizemap(int minx, int miny, int maxx, int maxy);

    // --- files
    // After the open dialog: an empty path is a cancel. A map read replaces the edited one and
    // empties the undo map; the title and counts are reset unless keeptitle.
    void openmap(const std::string &ospath, bool keeptitle);
    // After the save dialog: an empty path is a cancel. Only a written file clears the marker.
    bool savemap(const std::string &ospath);
    // Loads an entry of "imagesrc.txt" and fixes up the current tile.
    int selectimage(int index);

    // --- input of the main window (pixel positions in the canvas)
    SCELLPOS pointercell() const;
    SCELLPOS cellat(int px, int py) const;
    int handleat(int px, int py) const;
    void leftdown(int px, int py);
    void leftup(int px, int py);
    void rightdown(int px, int py);
    void rightup();
    void pointermove(int px, int py);
    void wheel(bool forward);
    void focuslost() { focus = false; drawing = false; }
    // The left button's release goes to another window: the stroke ends and a border drag is
    // dropped unapplied.
    void leftlost() { drawing = false; borderdrag = 0; focusclick = false; }
    EDACTION key(EDKEY k, bool pressed);
    EDACTION command(int id);
    bool checked(int id) const; // check mark of a menu entry (window entries answered by the program)
    bool setgrid(int w, int h); // false for spacings below 1

    // --- scroll bars
    SSCROLLBAR hscrollbar(int clientw) const;
    SSCROLLBAR vscrollbar(int clienth) const;
    void scroll(bool vertical, EDSCROLL action, int thumbpos, int clientsize);

    // --- pictures
    // Composes the canvas of a client area; the status lines are drawn by the program.
    const SPIXMAP &paint(int clientw, int clienth);
    std::vector<std::string> statuslines() const; // Shift-JIS
    // The palette window's client size, picture, click and keys.
    int paletterows() const;
    int palettevisiblerows() const;
    int palettecolumns() const;
    void palettesize(int &w, int &h) const;
    const SPIXMAP &paintpalette();
    void paletteclick(int px, int py);
    void palettepoint(int px, int py);
    void palettekey(EDKEY k);
    void palettewheel(bool forward);
    // The pen window.
    const SPIXMAP &paintpens();
    bool penclick(int px, int py);
    void penpoint(int px, int py);
    static int pencommand(int icon); // 0 for icons with no tool

    // Images of the frames, the empty cell and the pen icons.
    TILEIMG selframe, cursorframe, emptycell;
    std::vector<TILEIMG> penicons;

private:
    void clamplayers();
    void drawcell(SPIXMAP &target, int sx, int sy, uint16_t value, bool transparentzero);
    int cellsize() const { return CELL / zoom; }
    SPIXMAP drawn, frame, palette, pens;
    CMAP viewcache;
    int cachedw = -1, cachedh = -1;
};

// The editor's title text, window class titles and the help text, all Shift-JIS.
extern const char *const EDITORTITLE;
extern const char *const PALETTETITLE;
extern const char *const PENTITLE;
std::string helptext();
