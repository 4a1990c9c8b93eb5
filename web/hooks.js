// Read-only hooks on Module for the page and its browser test. Before the
// game runs they answer as if nothing were loaded.
Module['feScene'] = function () {
  return runtimeInitialized ? UTF8ToString(_fe_scene()) : '';
};
Module['fePresented'] = function () {
  return runtimeInitialized ? _fe_presented() : 0;
};
Module['feTime'] = function () {
  return runtimeInitialized ? _fe_time() : 0;
};
Module['feTaps'] = function () {
  return runtimeInitialized ? _fe_taps() : 0;
};
// The value the game's store holds for key, or null.
Module['feStored'] = function (key) {
  if (!runtimeInitialized) return null;
  var size = lengthBytesUTF8(key) + 1;
  var block = _malloc(size + 4);
  stringToUTF8(key, block + 4, size);
  var value = _fe_stored(block + 4, block) ? HEAP32[block >> 2] : null;
  _free(block);
  return value;
};
