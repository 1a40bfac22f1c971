// Where the converter finds its dictionary folder when the caller names
// none.
#ifndef VELMORA2_FRONTEND_DEFAULT_DICTIONARY_H
#define VELMORA2_FRONTEND_DEFAULT_DICTIONARY_H

namespace velmora2 {
namespace frontend {

// The first of these that holds a dicrc and a sys.dic: the folder installed
// beside the library (found from where the library itself lies, so that an
// installed tree may be moved), the folder of the configured installation
// prefix, the folder made in the build tree. The last when none does.
const char* DefaultDictionaryFolder();

}  // namespace frontend
}  // namespace velmora2

#endif
