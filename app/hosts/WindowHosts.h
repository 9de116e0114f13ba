#pragma once
// The window's hosts, one per subsystem, owned by the window and handed to the command objects
// it makes: each answers one subsystem's host interface (two where a subsystem has two kinds of
// commands) on the window's public side, and what every command needs comes from the one
// WindowCommandHost. No host knows another's interface.

#include "app/hosts/AlarmHostAdapter.h"
#include "app/hosts/BookFileAccess.h"
#include "app/hosts/CatalogueCommandsAdapter.h"
#include "app/hosts/CatalogueHostAdapter.h"
#include "app/hosts/ExchangeHostAdapter.h"
#include "app/hosts/FileHostAdapter.h"
#include "app/hosts/OpdsHostAdapter.h"
#include "app/hosts/OptionsHostAdapter.h"
#include "app/hosts/ReaderHostAdapter.h"
#include "app/hosts/SettingsHostAdapter.h"
#include "app/hosts/WindowCommandHost.h"

namespace folianto::app {

struct WindowHosts {
    WindowHosts(TFormBook& form, const QString& haProgram)
        : window(form), files(form, haProgram), catalogue(window, form), catalogueCommands(window, form, files),
          reader(window, form, files), exchange(window, form), fileops(window, files), options(window, form),
          opds(window, form), alarm(form), settings(form)
    {
    }

    WindowCommandHost window;
    BookFileAccess files;
    CatalogueHostAdapter catalogue;
    CatalogueCommandsAdapter catalogueCommands;
    ReaderHostAdapter reader;
    ExchangeHostAdapter exchange;
    FileHostAdapter fileops;
    OptionsHostAdapter options;
    OpdsHostAdapter opds;
    AlarmHostAdapter alarm;
    SettingsHostAdapter settings;
};

} // namespace folianto::app
