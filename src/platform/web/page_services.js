// The page's services for the game, run before it starts: files that last (IndexedDB behind the
// folder /save), sharing, the start of audio, and a hook for tests. (Fullscreen is SDL's own: F11 or
// Alt+Enter, granted by the browser on the key's release.)

// Writes the files of /save to IndexedDB. Each write is one transaction with every change since
// the last one, so the stored copy is the old state or the new one, never a mix. The transaction is
// made and filled at once, in the task of the save that asks for it: a page closed or reloaded right
// after a save keeps it, since the browser completes a transaction committed with its requests, where a
// comparison with the stored files first would leave the writing to tasks that never come. Only
// when what IndexedDB holds is not known (a write failed, the site's data were cleared) is it
// compared with the files, one comparison at a time. Saved files that cannot be read at the start
// are never written over: the game then starts afresh, and its first save would replace them.
(function () {
  var FOLDER = '/save';
  var readable = true;
  var known = null;  // path -> time and node of what IndexedDB holds or is being given; null: unknown
  var comparing = false;
  var again = false;
  var pending = 0;
  var waiting = [];
  Module.persistedWrites = 0;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The saved files are read before the game starts, so that it finds them where the desktop would.
    FS.mkdir(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    addRunDependency('saved-files');
    FS.syncfs(true, function (err) {
      if (err) {
        readable = false;
        console.warn('vinefall: the saved files cannot be read, so nothing is saved until the page is ' +
                     'loaded again:', err);
      } else {
        known = stamps();
      }
      removeRunDependency('saved-files');
    });
  });

  // Every file and folder under /save with its time and node (a file written anew is a new node,
  // even within the same millisecond).
  function stamps() {
    var out = {};
    (function walk(folder) {
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name;
        var stat = FS.stat(path);
        out[path] = stat.mtime.getTime() + ':' + stat.ino;
        if (FS.isDir(stat.mode)) walk(path);
      });
    })(FOLDER);
    return out;
  }

  // The open database, watched so that a connection the browser closes (the site's data cleared)
  // is dropped and the next write opens a new one and writes everything.
  function database() {
    var db = IDBFS.dbs[FOLDER];
    if (db && !db.vfWatched) {
      db.vfWatched = true;
      db.addEventListener('close', function () { forget(db); });
    }
    return db;
  }
  function forget(db) {
    if (IDBFS.dbs[FOLDER] === db) delete IDBFS.dbs[FOLDER];
    known = null;
  }

  function begin() { pending++; }
  function end() {
    if (--pending > 0) return;
    var done = waiting;
    waiting = [];
    done.forEach(function (callback) { callback(); });
  }

  function write() {
    if (!readable) return;
    var db = database();
    if (!db || !known) return compareAndWrite();
    var now = stamps();
    var puts = Object.keys(now).filter(function (path) { return known[path] !== now[path]; });
    var removes = Object.keys(known).filter(function (path) { return !(path in now); });
    if (!puts.length && !removes.length) return;
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      forget(db);  // closing or closed
      return compareAndWrite();
    }
    var ended = false;
    function finish(err) {
      if (ended) return;
      ended = true;
      if (err) {
        // The connection may be gone (the site's data cleared): the comparison opens a new one and
        // says so if the files cannot be written that way either.
        forget(db);
        compareAndWrite();
      } else {
        Module.persistedWrites++;
      }
      end();
    }
    begin();
    known = now;
    transaction.oncomplete = function () { finish(null); };
    transaction.onerror = transaction.onabort = function (e) {
      finish((e.target && e.target.error) || transaction.error || 'aborted');
      e.preventDefault();
    };
    try {
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      // Folders before the files in them; files before the folders they leave.
      puts.sort().forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) throw err;
          store.put(entry, path);
        });
      });
      removes.sort().reverse().forEach(function (path) { store.delete(path); });
      // Asked for at once, the commit also holds when the page goes away before this task ends.
      if (transaction.commit) transaction.commit();
    } catch (e) {
      transaction.abort();
      finish(e);
    }
  }

  function compareAndWrite() {
    if (comparing) {
      again = true;
      return;
    }
    comparing = true;
    begin();
    var before = stamps();
    FS.syncfs(false, function (err) {
      comparing = false;
      if (err) {
        console.warn('vinefall: the saved files cannot be written:', err);
        if (err.name === 'InvalidStateError') forget(IDBFS.dbs[FOLDER]);
      } else {
        known = before;
        Module.persistedWrites++;
      }
      if (again) {
        again = false;
        write();
      }
      end();
    });
  }

  // Calls back once every write asked for so far has ended.
  Module.whenFilesPersisted = function (callback) {
    if (pending > 0) waiting.push(callback);
    else callback();
  };
  Module.persistFiles = write;
  window.addEventListener('pagehide', write);
})();

// Shares a picture (a PNG in the game's files) with a title and a text: the browser's share sheet
// when it can take them, else a download of the picture (and the text to the clipboard).
Module.sharePicture = function (title, text, path, mime) {
  var file = null;
  if (path) {
    try {
      var bytes = FS.readFile(path);
      file = new File([bytes], path.split('/').pop(), { type: 'image/png' });
    } catch (e) {
      console.warn('vinefall: cannot read the picture to share', path, e);
    }
  }
  var data = {};
  if (title) data.title = title;
  if (text) data.text = text;
  if (file) data.files = [file];
  if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
    navigator.share(data).catch(function (e) { console.info('vinefall: share not completed:', e.name); });
    return true;
  }
  var clip = title ? title + '\n' + text : text;
  if (clip && navigator.clipboard) navigator.clipboard.writeText(clip).catch(function () {});
  if (!file) return !!(clip && navigator.clipboard);
  var link = document.createElement('a');
  link.href = URL.createObjectURL(file);
  link.download = file.name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  return true;
};

// Browsers start audio only after the player touches or presses something.
(function () {
  var kinds = ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'];
  function startAudio() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (context.state === 'suspended') context.resume();
    if (context.state === 'running') kinds.forEach(function (k) { window.removeEventListener(k, startAudio, true); });
  }
  kinds.forEach(function (k) { window.addEventListener(k, startAudio, true); });
})();

// Quitting from the game's exit dialog: a page cannot close itself, so the game starts again.
Module.onGameEnded = function () {
  Module.whenFilesPersisted(function () { location.reload(); });
};

// For tests and tools: the run report of the current frame, as the headless runner prints it (with
// the saved record, gold and whether the free gold is ready), and how many times the saved files
// have reached IndexedDB.
var runtimeReady = false;
var pageRuntimeInitialized = Module.onRuntimeInitialized;
var timing = { mainStart: null, mainEnd: null };
Module.onRuntimeInitialized = function () {
  runtimeReady = true;
  timing.mainStart = performance.now();
  if (pageRuntimeInitialized) pageRuntimeInitialized();
};
// Runs when main returns: after a headless run (?args=--headless ...), never for the window loop.
Module.postRun = Module.postRun || [];
Module.postRun.push(function () { timing.mainEnd = performance.now(); });
window.vinefall = {
  // When the game's main started and, for a headless run, ended (ms since navigation).
  timing: timing,
  // Null until the game runs.
  report: function () {
    return runtimeReady ? JSON.parse(UTF8ToString(Module._vf_report_json())) : null;
  },
  persistedWrites: function () { return Module.persistedWrites; },
  // Where the active UI element of that name is ({x, y, width, height} in design pixels), or null.
  uiElement: function (name) {
    if (!runtimeReady) return null;
    return JSON.parse(Module.ccall('vf_ui_element', 'string', ['string'], [name]));
  },
  // How the game draws a text (in the Korean face when `korean`): whether the packed fonts cover
  // it, its size, inked pixels and a checksum of its pixels. Null until the game draws texts.
  textProbe: function (text, korean) {
    if (!runtimeReady) return null;
    return JSON.parse(Module.ccall('vf_text_probe', 'string', ['string', 'number'], [text, korean ? 1 : 0]));
  },
};

// The text field overlay: an HTML input over the game's focused field, so that phones show their
// keyboard and IME. Transparent: the game draws the text it is handed. Keys typed into it are its
// alone (SDL does not see them).
Module.textField = (function () {
  var input = null;
  var send = function (kind, text) { Module.ccall('vf_page_text', null, ['number', 'string'], [kind, text]); };
  var COMMIT = 0, COMPOSITION = 1, BACKSPACE = 2, ENTER = 3, ESCAPE = 4;
  function make() {
    input = document.createElement('input');
    input.id = 'text-field';
    input.type = 'text';
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('autocorrect', 'off');
    ['keydown', 'keyup', 'keypress'].forEach(function (k) {
      input.addEventListener(k, function (e) { e.stopPropagation(); });
    });
    input.addEventListener('keydown', function (e) {
      if (e.isComposing) return;
      if (e.key === 'Enter') { e.preventDefault(); send(ENTER, ''); }
      else if (e.key === 'Escape') { e.preventDefault(); send(ESCAPE, ''); }
    });
    input.addEventListener('beforeinput', function (e) {
      if (e.isComposing) return;
      if (e.inputType === 'insertText' && e.data) { e.preventDefault(); send(COMMIT, e.data); }
      else if (e.inputType === 'deleteContentBackward') { e.preventDefault(); send(BACKSPACE, ''); }
      else if (e.inputType === 'insertLineBreak') { e.preventDefault(); send(ENTER, ''); }
    });
    input.addEventListener('compositionupdate', function (e) { send(COMPOSITION, e.data || ''); });
    input.addEventListener('compositionend', function (e) {
      send(COMPOSITION, '');
      if (e.data) send(COMMIT, e.data);
      input.value = '';
    });
    document.body.appendChild(input);
  }
  return {
    start: function () {
      if (!input) make();
      input.value = '';
      input.style.display = 'block';
      input.focus({ preventScroll: true });
    },
    stop: function () {
      if (!input) return;
      input.blur();
      input.style.display = 'none';
    },
    place: function (x, y, width, height) {
      if (!input) make();
      input.style.left = x + 'px';
      input.style.top = y + 'px';
      input.style.width = width + 'px';
      input.style.height = height + 'px';
      input.style.fontSize = Math.max(12, height * 0.6) + 'px';
    },
  };
})();

// Texts the game's font subsets cannot draw (names typed by players), drawn white with the
// browser's own fonts on a canvas kept for the purpose. The game reads the pixels back once per
// change of the text and keeps them like every text.
Module.textCanvas = (function () {
  var FAMILIES = [
    '"Noto Sans CJK KR", "Noto Sans KR", "Apple SD Gothic Neo", "Malgun Gothic", sans-serif',
    '"Noto Sans CJK JP", "Noto Sans JP", "Hiragino Sans", "Yu Gothic", sans-serif',
  ];
  var context = null;
  var width = 0, height = 0;
  function draw2d() {
    if (!context) context = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
    return context;
  }
  function font(face, size, bold) { return (bold ? 'bold ' : '') + size + 'px ' + FAMILIES[face ? 1 : 0]; }
  return {
    // Width in pixels of one line.
    measure: function (text, face, size, bold) {
      var c = draw2d();
      c.font = font(face, size, bold);
      return Math.ceil(c.measureText(text).width);
    },
    // Draws the lines of `text` (split at '\n'), aligned 0 left, 1 centre, 2 right; false when
    // nothing can be drawn. The pixels stay on the canvas for pixels().
    draw: function (text, face, size, bold, align) {
      var c = draw2d();
      var lines = text.split('\n');
      c.font = font(face, size, bold);
      var metrics = c.measureText('Hg');
      var ascent = Math.ceil(metrics.fontBoundingBoxAscent || size * 0.88);
      var lineHeight = Math.max(1, ascent + Math.ceil(metrics.fontBoundingBoxDescent || size * 0.25));
      var widths = lines.map(function (line) { return Math.ceil(c.measureText(line).width); });
      width = Math.max.apply(null, widths);
      height = lineHeight * lines.length;
      if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
      c.canvas.width = width;
      c.canvas.height = height;
      c.font = font(face, size, bold);  // resizing the canvas resets its state
      c.fillStyle = '#fff';
      c.textBaseline = 'alphabetic';
      lines.forEach(function (line, i) {
        var x = align === 1 ? (width - widths[i]) / 2 : align === 2 ? width - widths[i] : 0;
        c.fillText(line, x, i * lineHeight + ascent);
      });
      return true;
    },
    width: function () { return width; },
    height: function () { return height; },
    // Straight RGBA, rows top to bottom, of the last drawing.
    pixels: function () { return draw2d().getImageData(0, 0, width, height).data; },
  };
})();
