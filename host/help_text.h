#pragma once

// What --help says after the options: folders, default exclusions, exit statuses, environment,
// files and examples.

#include <string>

namespace vettra::host {

std::string HelpFooter();

}  // namespace vettra::host
