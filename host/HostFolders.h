#pragma once
// The folders the host hands the game, checked before the first frame: a game
// without its assets, or without a place to save, cannot run as a player would
// see it, so the host refuses to start instead of playing a broken session.

#include <string>

namespace host {

// "" when the folder exists and holds something; otherwise what is wrong with it.
std::string assetFolderProblem(const std::string& dir);
// Creates the folder when missing, then checks that the store file `storeName`
// can be written there (a file is made and removed again); "" when it can.
std::string dataFolderProblem(const std::string& dir, const std::string& storeName);

}  // namespace host
