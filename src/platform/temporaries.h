// The program's temporary files. Each lies beside the file it is to replace, under
// "<final name>~vemo.<pid>.<token>": the id of the process writing it and a random token,
// so that nobody can guess the name in advance. It is created exclusively and never
// through a link, so a file or link planted under any name is never written through.
// The process id tells a temporary of a running program from one that a killed run left.
#pragma once

#include <string>
#include <vector>

namespace vemo {

// A fresh "<pid>.<token>" for one group of temporaries (a map's picture and record share
// one, so that the pair is known again after a kill).
std::string newTemporaryToken();
// The temporary of `finalPath` for that token.
std::string temporaryPath(const std::string& finalPath, const std::string& token);
// Creates the temporary for writing, exclusively and not through a link: its descriptor,
// or -1 with errno (EEXIST for any name already there).
int createTemporary(const std::string& path);
// A new temporary beside `finalPath` under a fresh token: its descriptor and `tempPath`,
// or -1 with errno.
int createTemporaryBeside(const std::string& finalPath, std::string& tempPath);

// A temporary a run that ended left behind (its process is gone, or is this one, which
// keeps none open between two commands).
struct LeftTemporary {
  std::string path;       // the temporary
  std::string finalPath;  // the file it was to replace
  std::string token;
};
// Those in directory `dir` ("." for the working directory), regular files only.
std::vector<LeftTemporary> leftTemporaries(const std::string& dir);

}  // namespace vemo
