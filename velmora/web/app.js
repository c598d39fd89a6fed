// The page: a board to play velmora or to analyse with it, its clocks, the
// move list with the engine's book moves marked, FEN set-up and PGN export.
import { Chessground } from './vendor/chessground/chessground.js';
import { Chess, validateFen, DEFAULT_POSITION } from './vendor/chess.js';
import { Engine, ENGINE_NAME } from './engine.js';

// Level: the deepest iteration velmora may reach (none at full strength).
const LEVEL_DEPTHS = { 1: 1, 2: 2, 3: 4, 4: 6, 5: 8, 6: 0 };
const $ = (id) => document.getElementById(id);
// The position the engine's score and variation refer to.
let infoFen = DEFAULT_POSITION;

const state = {
  startFen: DEFAULT_POSITION,
  game: new Chess(),
  moves: [],          // {uci, san, book}
  userColour: 'white',
  playing: false,     // a game against velmora is on
  analysing: false,
  thinking: null,     // the promise of the running "go"
  clocks: { white: 0, black: 0 },
  increment: 0,
  turnStarted: 0,
  timer: 0,
  result: null,
};

// The engine's last lines, for a look at what it said (window.velmora.log).
const engineLog = [];
const engine = new Engine((line) => {
  engineLog.push(line);
  if (engineLog.length > 500) engineLog.shift();
});
const board = Chessground($('board'), {
  movable: { free: false, showDests: true, events: { after: onUserMove } },
  premovable: { enabled: false },
  animation: { duration: 150 },
});

function colourToMove() { return state.game.turn() === 'w' ? 'white' : 'black'; }

function legalDests() {
  const dests = new Map();
  for (const move of state.game.moves({ verbose: true })) {
    if (!dests.has(move.from)) dests.set(move.from, []);
    dests.get(move.from).push(move.to);
  }
  return dests;
}

function userMayMove() {
  if (state.game.isGameOver() || state.result) return false;
  if (state.analysing) return true;
  return state.playing && colourToMove() === state.userColour && !state.thinking;
}

function redraw() {
  const history = state.game.history({ verbose: true });
  const last = history[history.length - 1];
  board.set({
    fen: state.game.fen(),
    orientation: state.userColour,
    turnColor: colourToMove(),
    lastMove: last ? [last.from, last.to] : undefined,
    check: state.game.inCheck(),
    movable: { color: userMayMove() ? colourToMove() : undefined, dests: userMayMove() ? legalDests() : new Map() },
  });
  $('fen').value = state.game.fen();
  drawMoves();
  drawClocks();
  $('analyse').classList.toggle('active', state.analysing);
  $('take-back').disabled = state.moves.length === 0;
  $('resign').disabled = !state.playing || !!state.result;
}

function drawMoves() {
  const list = $('moves');
  list.replaceChildren();
  const firstBlack = new Chess(state.startFen).turn() === 'b';
  const cells = firstBlack ? [null, ...state.moves] : state.moves;
  for (let i = 0; i < cells.length; i += 2) {
    const item = document.createElement('li');
    for (const move of cells.slice(i, i + 2)) {
      const span = document.createElement('span');
      span.textContent = move ? move.san : '…';
      if (move?.book) span.className = 'book';
      item.append(span);
    }
    list.append(item);
  }
  list.scrollTop = list.scrollHeight;
}

function formatClock(ms) {
  const seconds = Math.max(0, Math.ceil(ms / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

function runningClock() { return state.playing && !state.result ? colourToMove() : null; }

function clockLeft(colour) {
  const left = state.clocks[colour];
  return runningClock() === colour ? left - (performance.now() - state.turnStarted) : left;
}

function drawClocks() {
  const top = state.userColour === 'white' ? 'black' : 'white';
  for (const [id, colour] of [['clock-top', top], ['clock-bottom', state.userColour]]) {
    const element = $(id);
    const name = colour === state.userColour ? 'You' : ENGINE_NAME;
    element.querySelector('.name').textContent = `${name} (${colour})`;
    element.querySelector('.time').textContent = state.playing ? formatClock(clockLeft(colour)) : '–';
    element.classList.toggle('running', runningClock() === colour);
    element.classList.toggle('flagged', state.playing && clockLeft(colour) <= 0);
  }
}

function setStatus(text) { $('status').textContent = text; }

// Ends the turn of the side that just moved: its clock stops and gains the increment.
function punchClock(colour) {
  if (!state.playing) return;
  state.clocks[colour] -= performance.now() - state.turnStarted;
  state.clocks[colour] += state.increment;
  state.turnStarted = performance.now();
}

function tick() {
  drawClocks();
  const colour = runningClock();
  if (colour && clockLeft(colour) <= 0) {
    finishGame(colour === 'white' ? '0-1' : '1-0', `${colour === state.userColour ? 'You' : ENGINE_NAME} lost on time`);
  }
}

function gameOverText() {
  const g = state.game;
  if (g.isCheckmate()) return [g.turn() === 'w' ? '0-1' : '1-0', 'checkmate'];
  if (g.isStalemate()) return ['1/2-1/2', 'stalemate'];
  if (g.isThreefoldRepetition()) return ['1/2-1/2', 'draw by repetition'];
  if (g.isInsufficientMaterial()) return ['1/2-1/2', 'draw: insufficient material'];
  if (g.isDraw()) return ['1/2-1/2', 'draw by the fifty-move rule'];
  return null;
}

function finishGame(result, reason) {
  if (state.result) return;
  state.result = result;
  const wasPlaying = state.playing;
  state.playing = false;
  if (state.thinking) engine.stop();
  setStatus(`Game over: ${result}, ${reason}.`);
  // velmora learns from the games it played.
  if (wasPlaying) {
    engine.result(result);
    engine.persist();
  }
  redraw();
}

function applyMove(uci, book = false) {
  const move = state.game.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] || undefined });
  state.moves.push({ uci, san: move.san, book });
  return move;
}

function afterMove() {
  const over = gameOverText();
  if (over) finishGame(...over);
  redraw();
  if (state.result) return;
  if (state.analysing) analyse();
  else if (state.playing && colourToMove() !== state.userColour) engineTurn();
}

function onUserMove(from, to) {
  const legal = state.game.moves({ verbose: true }).find((m) => m.from === from && m.to === to);
  if (!legal) { redraw(); return; }
  // Promotion to a queen: the board offers no piece choice.
  const uci = from + to + (legal.promotion ? 'q' : '');
  punchClock(colourToMove());
  applyMove(uci);
  afterMove();
}

function goLimits() {
  const depth = LEVEL_DEPTHS[$('level').value];
  const inc = state.increment;
  const white = Math.max(1, Math.floor(clockLeft('white')));
  const black = Math.max(1, Math.floor(clockLeft('black')));
  return `wtime ${white} btime ${black} winc ${inc} binc ${inc}` + (depth ? ` depth ${depth}` : '');
}

async function engineTurn() {
  const colour = colourToMove();
  setStatus(`${ENGINE_NAME} is thinking…`);
  infoFen = state.game.fen();
  const thinking = engine.go(state.startFen, state.moves.map((m) => m.uci), goLimits(), showInfo);
  state.thinking = thinking;
  redraw();
  const answer = await thinking;
  if (state.thinking !== thinking) return;  // the game was changed meanwhile
  state.thinking = null;
  if (!state.playing || state.result) { redraw(); return; }
  const legal = state.game.moves({ verbose: true }).some((m) => m.from + m.to + (m.promotion || '') === answer.move);
  if (!legal) {
    setStatus(`${ENGINE_NAME} answered ${answer.move}, which is not a legal move here.`);
    state.playing = false;
    redraw();
    return;
  }
  punchClock(colour);
  const move = applyMove(answer.move, answer.book);
  setStatus(answer.book ? `${ENGINE_NAME} played ${move.san} from its opening book.` : `${ENGINE_NAME} played ${move.san}.`);
  afterMove();
  engine.persist();
}

function scoreText(score, whiteToMove) {
  if (!score) return '–';
  const sign = whiteToMove ? 1 : -1;
  if (score.kind === 'mate') return `#${sign * score.value}`;
  const pawns = (sign * score.value) / 100;
  return (pawns > 0 ? '+' : '') + pawns.toFixed(2);
}

// The principal variation in SAN, played out from the searched position.
function pvText(fen, pv) {
  const line = new Chess(fen);
  const words = [];
  for (const uci of pv) {
    let move;
    try {
      move = line.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] || undefined });
    } catch {
      break;
    }
    const number = line.moveNumber();
    if (move.color === 'w') words.push(`${number}.`);
    else if (words.length === 0) words.push(`${number - 1}…`);
    words.push(move.san);
  }
  return words.join(' ');
}

function showInfo(info) {
  const whiteToMove = new Chess(infoFen).turn() === 'w';
  if (info.score) $('score').textContent = scoreText(info.score, whiteToMove);
  if (info.depth !== undefined) $('depth').textContent = info.depth;
  if (info.nodes !== undefined) $('nodes').textContent = info.nodes.toLocaleString('en');
  if (info.pv?.length) {
    $('pv').textContent = pvText(infoFen, info.pv);
    $('pv').dataset.uci = info.pv.join(' ');
  }
}

// Stops whatever velmora is searching and waits for its answer.
async function stopThinking() {
  const thinking = state.thinking;
  if (!thinking) return;
  state.thinking = null;
  engine.stop();
  await thinking;
}

async function analyse() {
  await stopThinking();
  if (!state.analysing) return;
  for (const id of ['score', 'depth', 'nodes']) $(id).textContent = '–';
  $('pv').textContent = '';
  if (state.game.isGameOver()) { setStatus('Nothing to analyse: the game is over.'); return; }
  infoFen = state.game.fen();
  setStatus(`${ENGINE_NAME} is analysing…`);
  state.thinking = engine.go(infoFen, [], 'infinite', showInfo);
}

async function toggleAnalysis() {
  state.analysing = !state.analysing;
  if (state.analysing) {
    state.playing = false;
    state.result = null;
    await analyse();
  } else {
    await stopThinking();
    setStatus('Analysis stopped.');
  }
  redraw();
}

async function newGame() {
  await stopThinking();
  state.analysing = false;
  state.userColour = $('colour').value;
  const [base, increment] = $('clock').value.split('+').map(Number);
  state.clocks = { white: base * 1000, black: base * 1000 };
  state.increment = increment * 1000;
  state.startFen = DEFAULT_POSITION;
  state.game = new Chess();
  state.moves = [];
  state.result = null;
  state.playing = true;
  state.turnStarted = performance.now();
  engine.send('ucinewgame');
  setStatus(state.userColour === 'white' ? 'Your move.' : `${ENGINE_NAME} begins.`);
  redraw();
  if (colourToMove() !== state.userColour) engineTurn();
}

async function takeBack() {
  await stopThinking();
  // Back to the last position where it is the user's turn (in analysis: one half-move).
  const count = state.analysing || !state.playing ? 1 : colourToMove() === state.userColour ? 2 : 1;
  for (let i = 0; i < count && state.moves.length; i++) {
    state.game.undo();
    state.moves.pop();
  }
  state.result = null;
  state.turnStarted = performance.now();
  setStatus('Move taken back.');
  redraw();
  if (state.analysing) analyse();
  else if (state.playing && colourToMove() !== state.userColour) engineTurn();
}

async function setUpFen() {
  const fen = $('fen').value.trim();
  const check = validateFen(fen);
  let game = null;
  if (check.ok) {
    try { game = new Chess(fen); } catch (e) { check.error = e.message; }
  }
  if (!game) {
    $('fen-message').textContent = `Not a valid position: ${check.error || 'unreadable FEN'}`;
    $('fen').value = state.game.fen();
    return;
  }
  $('fen-message').textContent = '';
  await stopThinking();
  state.startFen = fen;
  state.game = game;
  state.moves = [];
  state.result = null;
  state.playing = false;
  setStatus(state.analysing ? '' : 'Position set up: analyse it, or move pieces for both sides.');
  state.analysing = state.analysing || false;
  redraw();
  if (state.analysing) analyse();
}

function pgnText() {
  const pgn = new Chess(state.startFen);
  const today = new Date();
  const date = `${today.getFullYear()}.${String(today.getMonth() + 1).padStart(2, '0')}.${String(today.getDate()).padStart(2, '0')}`;
  const engineColour = state.userColour === 'white' ? 'black' : 'white';
  pgn.setHeader('Event', 'Game against Velmora in the browser');
  pgn.setHeader('Site', location.host || 'local');
  pgn.setHeader('Date', date);
  pgn.setHeader('White', engineColour === 'white' ? ENGINE_NAME : 'You');
  pgn.setHeader('Black', engineColour === 'black' ? ENGINE_NAME : 'You');
  pgn.setHeader('Result', state.result || '*');
  if (state.startFen !== DEFAULT_POSITION) {
    pgn.setHeader('SetUp', '1');
    pgn.setHeader('FEN', state.startFen);
  }
  for (const move of state.moves) {
    pgn.move({ from: move.uci.slice(0, 2), to: move.uci.slice(2, 4), promotion: move.uci[4] || undefined });
  }
  let text = pgn.pgn({ maxWidth: 79 });
  if (state.result && !text.trimEnd().endsWith(state.result)) text = text.replace(/\*\s*$/, '') + ' ' + state.result;
  return text + '\n';
}

function exportPgn() {
  const text = pgnText();
  const area = $('pgn');
  area.hidden = false;
  area.value = text;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'application/x-chess-pgn' }));
  link.download = 'velmora-game.pgn';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// "noise" is the first iteration velmora reports; velmora writes it to its ini.
function iniSetting(ini, key) {
  const match = ini && ini.match(new RegExp(`^\\s*${key}\\s*=\\s*(\\S+)`, 'mi'));
  return match ? match[1] : null;
}

async function start() {
  let ready;
  try {
    ready = await engine.start();
  } catch (error) {
    $('mode').textContent = 'the engine could not start';
    setStatus(`${ENGINE_NAME} could not start: ${error.message}`);
    throw error;
  }
  // The engine's threads share memory, which a browser grants only to a
  // cross-origin isolated page; elsewhere the engine searches on one thread.
  const threads = ready.threads ? Math.max(1, Math.min(4, navigator.hardwareConcurrency || 1)) : 1;
  engine.setOption('Number of threads', threads);
  engine.setOption('Hash', 32);
  const noise = iniSetting(ready.ini, 'noise');
  if (noise && [...$('noise').options].some((o) => o.value === noise)) $('noise').value = noise;
  else engine.send(`noise ${$('noise').value}`);
  await engine.sync();
  $('mode').textContent = ready.threads
    ? `${threads} search thread${threads > 1 ? 's' : ''} (cross-origin isolated)`
    : 'one search thread (the page is not cross-origin isolated)';
  document.body.dataset.engine = 'ready';
  setStatus('Choose a colour, a level and a clock, then “New game”; or “Analyse”.');
  redraw();
}

$('new-game').addEventListener('click', newGame);
$('take-back').addEventListener('click', takeBack);
$('resign').addEventListener('click', () => {
  if (state.playing && !state.result) finishGame(state.userColour === 'white' ? '0-1' : '1-0', 'you resigned');
});
$('analyse').addEventListener('click', toggleAnalysis);
$('set-fen').addEventListener('click', setUpFen);
$('fen').addEventListener('keydown', (event) => { if (event.key === 'Enter') setUpFen(); });
$('export-pgn').addEventListener('click', exportPgn);
$('noise').addEventListener('change', () => { engine.send(`noise ${$('noise').value}`); engine.persist(); });
state.timer = setInterval(tick, 200);
redraw();

// For the page tests and for the curious: the state, the PGN and the stored files.
window.velmora = { state, engine, log: engineLog, pgnText, files: () => engine.files(), started: start() };
