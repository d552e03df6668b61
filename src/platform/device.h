#pragma once

#include <string>
#include <string_view>

#include "platform/local_date_time.h"
#include "platform/system_language.h"

namespace vf::platform {

// The device the game runs on. LocalDevice is the real one, FakeDevice the scriptable one for
// tests. Folders are returned without a trailing separator.
class IDevice {
public:
    virtual ~IDevice() = default;

    // An identifier of this installation that stays the same from start to start.
    virtual std::string UniqueIdentifier() = 0;
    // The system language as a language::Id (10 English, 22 Japanese, 23 Korean, ...).
    virtual int SystemLanguage() = 0;
    virtual LocalDateTime Now() = 0;
    // Opens the address in the browser; false when it cannot be opened (nothing is then shown).
    virtual bool OpenUrl(std::string_view url) = 0;
    // Asks the application to end; the frame loop reads quitRequested() and stops.
    virtual void Quit() = 0;
    virtual bool quitRequested() const = 0;
    // Where the player's pictures (screenshots) are kept; may not exist yet.
    virtual std::string PictureFolder() = 0;
    // The folder of the game's own files (preferences and the like); exists once returned,
    // unless it could not be created.
    virtual std::string DataFolder() = 0;
};

}  // namespace vf::platform
