/*
 * Trims a shape list from the front only, so inactive entries behind the first active one stay
 * listed.
 */
#include "battle/extention_class.h"

namespace bf {

bool ExtentionClass::CheckCount(std::vector<Handle<BoxShape>>& list) {
  std::size_t drop = 0;
  for (; drop < list.size(); ++drop) {
    BoxShape* shape = list[drop].Get();
    if (shape && shape->GetObject().IsActiveInTree()) break;
  }
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(drop));
  return list.empty();
}

}  // namespace bf
