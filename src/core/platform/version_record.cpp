#include "platform/version_record.h"

namespace velomar {

std::string FileVersionString() {
#ifdef VELOMAR_VERSION
    // The build writes the project's version into every program it links.
    return VELOMAR_VERSION;
#else
    return {};
#endif
}

}  // namespace velomar
