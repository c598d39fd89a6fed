// The page's side of the engine: a UCI conversation with velmora in its
// worker, line by line, with the few questions about its stored files.

const ENGINE_NAME = 'Velmora';

export class Engine {
  constructor(onLine) {
    this.onLine = onLine;
    this.listeners = new Set();
    this.requests = new Map();
    this.nextId = 1;
    this.worker = new Worker('engine-worker.js');
    this.ready = new Promise((resolve, reject) => {
      this.worker.onerror = (event) => reject(new Error(event.message || 'the engine did not start'));
      this.readyResolve = resolve;
    });
    this.worker.onmessage = (event) => this.receive(event.data);
  }

  receive(message) {
    if (message.type === 'ready') {
      this.threads = message.threads;
      this.readyResolve(message);
    } else if (message.type === 'line') {
      this.onLine(message.text);
      for (const listener of [...this.listeners]) listener(message.text);
    } else if (message.type === 'error') {
      console.warn('velmora: ' + message.text);
    } else if (this.requests.has(message.id)) {
      this.requests.get(message.id)(message);
      this.requests.delete(message.id);
    }
  }

  send(line) { this.worker.postMessage({ type: 'line', text: line }); }

  request(type) {
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.requests.set(id, resolve);
      this.worker.postMessage({ type, id });
    });
  }

  // Resolves with the first line that `test` accepts.
  waitFor(test) {
    return new Promise((resolve) => {
      const listener = (line) => {
        if (!test(line)) return;
        this.listeners.delete(listener);
        resolve(line);
      };
      this.listeners.add(listener);
    });
  }

  async start() {
    const ready = await this.ready;
    // The book is built once, by velmora's own builder, from the page's openings.
    if (ready.needsBook) this.send('makebook openings.pgn z_book.bin');
    this.send('uci');
    await this.waitFor((line) => line === 'uciok');
    await this.sync();
    return ready;
  }

  async sync() {
    this.send('isready');
    await this.waitFor((line) => line === 'readyok');
  }

  setOption(name, value) { this.send(`setoption name ${name} value ${value}`); }

  // Thinking lines and the answer of one "go": onInfo gets each parsed "info"
  // line with a score or a variation; resolves with the move and whether it
  // came from the book (the book's candidate lines come before the answer
  // and no search report does).
  go(fen, moves, limits, onInfo) {
    let searched = false;
    let bookLines = [];
    const watch = (line) => {
      if (line.startsWith('info ')) {
        const info = parseInfo(line);
        if (info.depth !== undefined) searched = true;
        if (info.pv || info.score) onInfo?.(info);
      } else if (!line.startsWith('bestmove')) {
        if (/games\) scoring/.test(line)) bookLines.push(line.trim());
      }
    };
    this.listeners.add(watch);
    const position = `position fen ${fen}` + (moves.length ? ` moves ${moves.join(' ')}` : '');
    this.send(position);
    this.send('go ' + limits);
    return this.waitFor((line) => line.startsWith('bestmove')).then((line) => {
      this.listeners.delete(watch);
      const move = line.split(/\s+/)[1];
      return { move, book: !searched && bookLines.length > 0, bookLines };
    });
  }

  stop() { this.send('stop'); }

  // Tells velmora how the game ended, so that it learns from it. After a
  // result velmora searches again only in a new game, as under xboard.
  result(text) {
    this.send(`result ${text}`);
    this.send('new');
  }

  files() { return this.request('files'); }
  persist() { return this.request('persist'); }
}

export function parseInfo(line) {
  const words = line.split(/\s+/);
  const info = {};
  for (let i = 1; i < words.length; i++) {
    const word = words[i];
    if (word === 'depth' || word === 'seldepth' || word === 'nodes' || word === 'time' || word === 'nps') {
      info[word] = Number(words[++i]);
    } else if (word === 'score') {
      const kind = words[++i];
      info.score = { kind, value: Number(words[++i]) };
      if (words[i + 1] === 'lowerbound' || words[i + 1] === 'upperbound') info.score.bound = words[++i];
    } else if (word === 'pv') {
      info.pv = words.slice(i + 1);
      break;
    } else if (word === 'string') {
      break;
    }
  }
  return info;
}

export { ENGINE_NAME };
