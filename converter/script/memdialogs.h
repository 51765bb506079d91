#pragma once
// Member selection and acquisition dialogs: memslc, memslcbox and getdlg.
#include "converter/script/statements.h"

extern const SSTMTCMD memdialogcommands[];
