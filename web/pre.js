// Runs before the game's main in the page: mounts the saved data's folder on
// IndexedDB and loads it before the game boots, copies it back after each save,
// and lets WebAudio start on the player's first touch, click or key.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('encore-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Encore: the saved data could not be read from the browser (' + err + '); starting with the default settings');
    removeRunDependency('encore-data');
  });
});

// One copy at a time: a save during a copy asks for one more afterwards.
// encoreDataCopying tells whether a copy is still under way.
(function () {
  var copying = false;
  var again = false;
  Module.encoreDataCopying = function () {
    return copying || again;
  };
  Module.encorePersistData = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) Module.ccall('EncoreDataFolderNotKept', null, ['string'], [String(err)]);
      if (again) {
        again = false;
        Module.encorePersistData();
      }
    });
  };
})();

// Browsers hold a page's audio until a user gesture, and a touch only counts
// when the finger lifts: every audio context the game makes is resumed on the
// first gesture that the browser lets start it.
(function () {
  var Native = window.AudioContext || window.webkitAudioContext;
  if (!Native) return;
  var contexts = [];
  function Tracked(options) {
    var context = new Native(options);
    contexts.push(context);
    return context;
  }
  Tracked.prototype = Native.prototype;
  window.AudioContext = Tracked;
  window.webkitAudioContext = Tracked;
  Module.encoreAudioContexts = contexts;
  function resume() {
    contexts.forEach(function (c) {
      if (c.state === 'suspended') c.resume();
    });
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    document.addEventListener(type, resume, true);
  });
})();
