#pragma once
// `faunix createjason SOURCE_FOLDER OUTPUT_FOLDER LANGUAGE...`: the offline tool on the desktop.
// Reads SOURCE_FOLDER/LanguageData<language>.txt and SOURCE_FOLDER/<language>/<j>.txt, writes
// OUTPUT_FOLDER/jsondata<language>.txt for each language. Prints the tool's log; exit status 0
// when every language was written, 1 when one was skipped, 2 for a usage error.

#include <iosfwd>
#include <span>
#include <string>

namespace faunix {

int createjasonCommand(std::span<const std::string> args);
int createjasonCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace faunix
