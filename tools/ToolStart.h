// Start of the picture tools: messages printed instead of shown (a box would
// wait for a click nobody makes; questions are answered No), no pacing, and
// the main window's creation handler with its error printed.
#pragma once

#include "MessageService.h"
#include "Tfmeta.h"
#include "fbdb.h"
#include "udekigata.h"

#include <cstdio>

inline void printMessages()
{
    msg::setHandler([](const msg::Message &m) {
        std::fprintf(stderr, "message: %s\n", m.text.toUtf8().constData());
        return m.buttons == msg::Buttons::YesNo || m.buttons == msg::Buttons::YesNoCancel ? msg::Answer::No
                                                                                       : msg::Answer::Ok;
    });
    msg::setPaceFactor(0);
    Tfmeta::install();
}

// False (after printing the database error) when the window cannot start.
inline bool createWindow(Tfdekigata &w)
{
    try {
        w.FormCreate();
    } catch (const fb::DbError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return false;
    }
    return true;
}
