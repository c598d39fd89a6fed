// Hosts velmora's WebAssembly build. The page talks to it in lines, as a GUI
// talks to the program over a pipe; its working folder lives in IndexedDB so
// that Velmora.ini, z_book.bin and z_learn.epd survive a reload.
'use strict';

const FOLDER = '/velmora';
const BOOK = 'z_book.bin';
const BOOK_SOURCE = 'openings.pgn';
// Files the page may ask about; velmora's own temporary files are not shown.
const KEPT_FILES = ['Velmora.ini', BOOK, 'z_learn.epd'];

// Threads need shared memory, which a browser grants only to a cross-origin
// isolated page; elsewhere velmora's build without threads runs, on one.
const THREADS = typeof SharedArrayBuffer !== 'undefined' && self.crossOriginIsolated === true;
const ENGINE_SCRIPT = THREADS ? 'velmora.js' : 'velmora-one-thread.js';

let syncing = false;
let syncAgain = false;
let started = false;
const pendingLines = [];

function persist(done) {
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  Module.FS.syncfs(false, (error) => {
    syncing = false;
    if (error) postMessage({ type: 'error', text: 'storage: ' + error });
    if (syncAgain) { syncAgain = false; persist(done); } else if (done) done();
  });
}

function fileDigest(name) {
  try {
    const bytes = Module.FS.readFile(FOLDER + '/' + name);
    let hash = 2166136261;
    for (const b of bytes) hash = Math.imul(hash ^ b, 16777619) >>> 0;
    return { size: bytes.length, digest: hash.toString(16) };
  } catch (e) {
    return null;
  }
}

function readText(name) {
  try { return Module.FS.readFile(FOLDER + '/' + name, { encoding: 'utf8' }); } catch (e) { return null; }
}

function sendLine(text) {
  // A line is copied onto the engine's stack only for the call. Not through
  // ccall: in the build without threads the engine is paused in the middle of
  // its work whenever a line arrives, and ccall would take the call for an
  // asynchronous one that had paused.
  const line = text + '\n';
  const size = Module.lengthBytesUTF8(line) + 1;
  const stack = Module.stackSave();
  const pointer = Module.stackAlloc(size);
  Module.stringToUTF8(line, pointer, size);
  Module._velmora_input(pointer);
  Module.stackRestore(stack);
}

// The first start has no book yet: the engine builds it from the page's
// openings with its own book builder (the page asks for that, see engine.js).
function fetchBookSource() {
  if (fileDigest(BOOK)) return false;
  const request = new XMLHttpRequest();
  request.open('GET', BOOK_SOURCE, false);
  request.send(null);
  if (request.status !== 200) return false;
  Module.FS.writeFile(FOLDER + '/' + BOOK_SOURCE, request.responseText);
  return true;
}

self.Module = {
  // The pthreads load the engine's script, not this one.
  mainScriptUrlOrBlob: new URL(ENGINE_SCRIPT, self.location.href).href,
  print: (text) => postMessage({ type: 'line', text }),
  printErr: (text) => postMessage({ type: 'error', text }),
  preRun: [() => {
    const FS = Module.FS;
    FS.mkdir(FOLDER);
    FS.mount(FS.filesystems.IDBFS, {}, FOLDER);
    FS.chdir(FOLDER);
    Module.addRunDependency('storage');
    FS.syncfs(true, (error) => {
      if (error) postMessage({ type: 'error', text: 'storage: ' + error });
      const needsBook = fetchBookSource();
      postMessage({ type: 'ready', threads: THREADS,
                    needsBook, ini: readText('Velmora.ini') });
      Module.removeRunDependency('storage');
    });
  }],
  onRuntimeInitialized: () => {
    started = true;
    for (const line of pendingLines.splice(0)) sendLine(line);
  },
};

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'line') {
    if (started) sendLine(message.text); else pendingLines.push(message.text);
  } else if (message.type === 'persist') {
    persist(() => postMessage({ type: 'persisted', id: message.id }));
  } else if (message.type === 'files') {
    const files = {};
    for (const name of KEPT_FILES) files[name] = fileDigest(name);
    postMessage({ type: 'files', id: message.id, files, ini: readText('Velmora.ini') });
  }
};

// Velmora rewrites its files through a temporary file and a rename; what it
// has written reaches IndexedDB at the next sync.
setInterval(() => { if (started) persist(); }, 2000);

importScripts(ENGINE_SCRIPT);
