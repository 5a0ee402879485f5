/*
 * Supplies script source that adds its members to String.prototype when an interpreter runs it.
 * The native side only hands over the text, so nothing changes until it is executed.
 */
#include "blocks/api/StringExtensions.h"

namespace korvan::blocks {

// Both spellings of a member share one function, because the aliases are read back from the
// prototype after the first definitions. An offset is compared with the length before it is
// floored: 'abc'.startsWith('c', 2.9) passes 2.9 < 3, searches from 2 and gives true, while NaN
// fails the >= 0 test and gives false.
const char* StringExtensionsScript() {
    // startsWith is false for an empty search text and for an offset outside the text, unlike the
    // language's own.
    return R"JS(
(function (proto) {
  'use strict';
  function define(name, value) {
    Object.defineProperty(proto, name, {value: value, writable: true, enumerable: false, configurable: true});
  }
  define('startsWith', function (searchString, offset) {
    var text = String(this);
    if (searchString === undefined || searchString === null) return false;
    searchString = String(searchString);
    if (searchString.length === 0 || text.length === 0) return false;
    offset = offset === undefined || offset === null ? 0 : Number(offset);
    if (!(offset >= 0) || offset >= text.length) return false;
    offset = Math.floor(offset);
    return text.substr(offset, searchString.length) === searchString;
  });
  define('FirstCharToUpper', function () {
    if (this === undefined || this === null) throw new TypeError("Value cannot be null. (Parameter 'input')");
    var text = String(this);
    if (text.length === 0) throw new Error("input cannot be empty (Parameter 'input')");
    return text.charAt(0).toUpperCase() + text.slice(1);
  });
  define('firstCharToUpper', proto.FirstCharToUpper);
  define('StartsWith', proto.startsWith);
})(String.prototype);
)JS";
}

}  // namespace korvan::blocks
