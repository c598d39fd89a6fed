// Drives velmora's page in Debian's chromium, headless, as a user would:
//   node page_test.mjs SITE_FOLDER SCREENSHOT_FOLDER
// The page loads without a console error; a game of at least ten moves in
// which every reply of velmora is legal and comes within its clock; analysis
// of a position shows a variation that starts with a legal move; a bad FEN is
// refused and the board stays; a reload keeps the ini and the learning. Then
// the same page served without the cross-origin isolation headers: it runs
// the engine on one thread, says so, plays and analyses.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';
import { Chess } from 'chess.js';

const [site, shots] = process.argv.slice(2).map((p) => resolve(p));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
mkdirSync(shots, { recursive: true });

function startServer(...options) {
  const server = spawn('python3',
    [new URL('../../../scripts/web_server.py', import.meta.url).pathname, site, '0', ...options],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((done, fail) => {
    server.stdout.on('data', (data) => {
      const port = /serving on (\d+)/.exec(String(data));
      if (port) done({ server, url: `http://localhost:${port[1]}/` });
    });
    server.on('exit', (code) => fail(new Error(`the server ended (${code})`)));
  });
}

const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    // The engine's last lines tell what it was doing.
    const log = await page?.evaluate(() => window.velmora?.log.slice(-25).join('\n')).catch(() => '');
    results.push(`FAIL ${name}: ${error.stack || error}\nvelmora's last lines:\n${log || ''}`);
  }
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  page.consoleErrors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => page.consoleErrors.push(String(e)));
  await page.setViewport({ width: 1100, height: 900 });
  await page.goto(url);
  await waitReady(page);
  return page;
}

async function waitReady(page) {
  await page.waitForFunction(() => document.body.dataset.engine === 'ready', { timeout: 120000 });
}

const state = (page) => page.evaluate(() => {
  const s = window.velmora.state;
  return { fen: s.game.fen(), startFen: s.startFen, moves: s.moves, result: s.result, playing: s.playing,
           thinking: !!s.thinking, clocks: s.clocks, userColour: s.userColour };
});

// A click on a square of the board as the user sees it.
async function clickSquare(page, square, orientation) {
  const box = await (await page.$('#board cg-container')).boundingBox();
  const file = square.charCodeAt(0) - 97;
  const rank = Number(square[1]) - 1;
  const col = orientation === 'white' ? file : 7 - file;
  const row = orientation === 'white' ? 7 - rank : rank;
  const size = box.width / 8;
  await page.mouse.click(box.x + (col + 0.5) * size, box.y + (row + 0.5) * size);
}

async function userMove(page, from, to) {
  await clickSquare(page, from, 'white');
  await clickSquare(page, to, 'white');
}

// The user's moves: the first of these that is legal, else a capture, else any.
const WISHES = ['e2e4', 'g1f3', 'f1c4', 'b1c3', 'd2d3', 'e1g1', 'c1e3', 'h2h3', 'a2a3', 'd1e2', 'f1e1', 'a1d1'];
function chooseMove(fen) {
  const game = new Chess(fen);
  const legal = game.moves({ verbose: true }).filter((m) => !m.promotion);
  for (const wish of WISHES) {
    const move = legal.find((m) => m.from + m.to === wish);
    if (move) return move;
  }
  return legal.find((m) => m.captured) || legal[0];
}

// `moves` of the user's moves; a screenshot `shot` after the sixth (or the last).
async function playGame(page, { moves = 12, shot = 'game.png' } = {}) {
  await page.select('#colour', 'white');
  await page.select('#level', '2');
  await page.select('#clock', '60+1');
  await page.click('#new-game');
  const replay = new Chess();
  let shotTaken = false;
  for (let moveNumber = 1; moveNumber <= moves; moveNumber++) {
    let s = await state(page);
    if (s.result) break;
    const move = chooseMove(s.fen);
    await userMove(page, move.from, move.to);
    await page.waitForFunction((n) => {
      const v = window.velmora.state;
      return v.result || (v.moves.length >= n && !v.thinking);
    }, { timeout: 60000 }, 2 * moveNumber);
    s = await state(page);
    assert.equal(s.moves[2 * moveNumber - 2]?.uci, move.from + move.to, `the board took move ${moveNumber}`);
    const reply = s.moves[2 * moveNumber - 1];
    if (!reply) {
      assert.ok(s.result && !/lost on time/.test(await page.$eval('#status', (e) => e.textContent)),
        `velmora did not answer move ${moveNumber}: ${await page.$eval('#status', (e) => e.textContent)}`);
      break;
    }
    replay.move(move.from + move.to);
    assert.doesNotThrow(() => replay.move({ from: reply.uci.slice(0, 2), to: reply.uci.slice(2, 4), promotion: reply.uci[4] }),
      `velmora's reply ${reply.uci} is legal`);
    assert.ok(s.clocks.black > 0, `velmora's reply ${moveNumber} came within its clock`);
    if (moveNumber === Math.min(6, moves) && !shotTaken) {
      await page.screenshot({ path: join(shots, shot) });
      shotTaken = true;
    }
  }
  return state(page);
}

// Analysis of a position from FEN until velmora has gone one iteration deeper
// than its first shown variation of depth 4 or more; then leaving analysis.
async function analyse(page, shot) {
  const fen = 'r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4';
  await page.$eval('#fen', (e) => { e.value = ''; });
  await page.type('#fen', fen);
  await page.click('#set-fen');
  assert.equal(await page.$eval('#fen-message', (e) => e.textContent), '');
  await page.click('#analyse');
  await page.waitForFunction(() => Number(document.getElementById('depth').textContent) >= 4 &&
    document.getElementById('pv').textContent.length > 0, { timeout: 60000 });
  const firstDepth = Number(await page.$eval('#depth', (e) => e.textContent));
  await page.waitForFunction((d) => Number(document.getElementById('depth').textContent) > d, { timeout: 60000 }, firstDepth);
  const pv = await page.$eval('#pv', (e) => e.dataset.uci.split(' '));
  const game = new Chess(fen);
  assert.doesNotThrow(() => game.move({ from: pv[0].slice(0, 2), to: pv[0].slice(2, 4), promotion: pv[0][4] }),
    `the variation starts with a legal move (${pv[0]})`);
  await page.screenshot({ path: join(shots, shot) });
  await page.click('#analyse');
  await page.waitForFunction(() => !window.velmora.state.thinking, { timeout: 10000 });
}

const browserDir = mkdtempSync(join(tmpdir(), 'velmora-chromium-'));
const { server, url } = await startServer();
const plain = await startServer('--not-isolated');
const browser = await puppeteer.launch({
  executablePath: CHROMIUM,
  headless: true,
  args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         `--user-data-dir=${browserDir}`],
  protocolTimeout: 180000,
});
let page;
try {
  await check('the page loads without a console error', async () => {
    page = await openPage(browser, url);
    assert.match(await page.$eval('#mode', (e) => e.textContent), /thread/);
    assert.deepEqual(page.consoleErrors, []);
  });
  if (!page) throw new Error('the page did not load');
  const freshFiles = (await page.evaluate(() => window.velmora.files())).files;

  await check('a bad FEN is refused with a message and the board stays', async () => {
    const before = await state(page);
    const boardBefore = await page.$eval('#board cg-board', (e) => e.innerHTML);
    for (const bad of [
      'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1',          // seven ranks
      'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1',  // no side to move
      'rnbqqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1',  // no black king
      'hello',
    ]) {
      await page.$eval('#fen', (e) => { e.value = ''; });
      await page.type('#fen', bad);
      await page.click('#set-fen');
      const message = await page.$eval('#fen-message', (e) => e.textContent);
      assert.match(message, /not a valid position/i, `refused: ${bad}`);
      assert.equal((await state(page)).fen, before.fen, `the game stays after: ${bad}`);
      assert.equal(await page.$eval('#board cg-board', (e) => e.innerHTML), boardBefore, `the board stays after: ${bad}`);
    }
  });

  await check('analysis shows a live principal variation that starts with a legal move',
    () => analyse(page, 'analysis.png'));

  await check('a game against velmora: legal replies within the clock, book moves marked', async () => {
    const s = await playGame(page);
    assert.ok(s.moves.length >= 20 || s.result, `a game of at least ten moves (${s.moves.length} half-moves)`);
    assert.ok(s.moves.some((m) => m.book), 'velmora played at least one move from its book');
    assert.ok(await page.$('#moves .book'), 'the book move is marked in the move list');
    const pgn = await page.evaluate(() => window.velmora.pgnText());
    const replay = new Chess();
    replay.loadPgn(pgn);
    assert.equal(replay.history().length, s.moves.length, 'the exported PGN holds the game');
    await page.click('#resign');
    await page.waitForFunction(() => window.velmora.state.result === '0-1');
    // After a finished game velmora still analyses.
    await page.click('#analyse');
    await page.waitForFunction(() => Number(document.getElementById('depth').textContent) >= 3, { timeout: 60000 });
    await page.click('#analyse');
    await page.waitForFunction(() => !window.velmora.state.thinking);
  });

  await check('a reload keeps the ini and the learning', async () => {
    await page.select('#noise', '3');
    await page.evaluate(() => window.velmora.engine.sync().then(() => window.velmora.engine.persist()));
    const before = await page.evaluate(() => window.velmora.files());
    assert.match(before.ini || '', /^noise\s*=\s*3/mi, 'velmora wrote the setting to its ini');
    assert.notEqual(before.files['z_book.bin']?.digest, freshFiles['z_book.bin']?.digest,
      'velmora learnt from the game in its book');
    await page.reload();
    await waitReady(page);
    const after = await page.evaluate(() => window.velmora.files());
    // velmora rewrites its ini as the page sets its options at start: the
    // setting must survive, the book and the learnt positions must not change.
    assert.match(after.ini || '', /^noise\s*=\s*3/mi, 'the ini keeps the setting');
    for (const name of ['z_book.bin', 'z_learn.epd']) assert.deepEqual(after.files[name], before.files[name], name);
    assert.equal(await page.$eval('#noise', (e) => e.value), '3', 'the page shows the kept setting');
    assert.deepEqual(page.consoleErrors, []);
  });

  // Another origin (another port): storage of its own, a first visit.
  await check('not cross-origin isolated: the page says one thread and loads without a console error', async () => {
    await page.close();
    page = await openPage(browser, plain.url);
    assert.match(await page.$eval('#mode', (e) => e.textContent), /one search thread/);
    assert.deepEqual(page.consoleErrors, []);
  });
  await check('one thread: a short game with legal replies within the clock', async () => {
    const s = await playGame(page, { moves: 4, shot: 'game-one-thread.png' });
    assert.ok(s.moves.length >= 8 || s.result, `four moves each (${s.moves.length} half-moves)`);
  });
  await check('one thread: analysis shows a variation that starts with a legal move, and stops',
    () => analyse(page, 'analysis-one-thread.png'));
  await check('one thread: no console error', async () => assert.deepEqual(page.consoleErrors, []));
} finally {
  await browser.close();
  server.kill();
  plain.server.kill();
  rmSync(browserDir, { recursive: true, force: true });
}
console.log(results.join('\n'));
process.exit(results.every((r) => r.startsWith('ok')) ? 0 : 1);
