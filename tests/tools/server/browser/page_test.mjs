// The page in headless Chromium (the system's, driven by playwright-core):
// served by a velmora2-server that the test starts and stops, and, when the
// WebAssembly page is given, opened from files with no server at all.
//
//   VELMORA2_SERVER=…/velmora2-server [VELMORA2_SERVER_FRONTEND=1]
//   [VELMORA2_WASM_PAGE=…/bindings/wasm/page/index.html]
//   [VELMORA2_CHROMIUM=/usr/bin/chromium] VELMORA2_ARTIFACTS=folder
//   node --test page_test.mjs
//
// Screenshots are kept in VELMORA2_ARTIFACTS.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { createInterface } from 'node:readline';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

const artifacts = process.env.VELMORA2_ARTIFACTS;
mkdirSync(artifacts, { recursive: true });
const withFrontend = process.env.VELMORA2_SERVER_FRONTEND === '1';
const SENTENCE = "あ'めが/ふ'っています。";

// Starts the server on a free port; resolves to {process, url}.
function startServer() {
  const server = spawn(process.env.VELMORA2_SERVER, ['--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  server.stderr.on('data', (chunk) => { errors += chunk; });
  return new Promise((resolve, reject) => {
    const lines = createInterface({ input: server.stdout });
    lines.once('line', (line) => {
      const match = /^listening on (http:\S+)$/.exec(line);
      if (match) resolve({ process: server, url: match[1], errors: () => errors });
      else reject(new Error('the server said ' + line));
    });
    server.once('exit', (code) => reject(new Error('the server exited with ' + code + ': ' + errors)));
  });
}

function stopServer(server) {
  return new Promise((resolve) => {
    server.process.once('exit', (code, signal) => resolve({ code, signal }));
    server.process.kill('SIGTERM');
  });
}

async function launch() {
  return chromium.launch({
    executablePath: process.env.VELMORA2_CHROMIUM || '/usr/bin/chromium',
    // Chromium's sandbox does not run as root (CI runs as root).
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
}

async function newPage(browser) {
  const context = await browser.newContext({ viewport: { width: 1100, height: 1000 }, acceptDownloads: true });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  return { page, problems };
}

const message = (page) => page.textContent('#message');
const notation = (page) => page.inputValue('#phonetic');
const phraseCount = (page) => page.locator('.phrase').count();

// Reads `phonetic` into phrases with the Read button.
async function readNotation(page, phonetic) {
  await page.fill('#text', phonetic);
  await page.check('input[name=kind][value=phonetic]');
  await page.click('#read');
  await page.waitForFunction((wanted) => document.getElementById('phonetic').value === wanted, phonetic);
}

// Plays, and waits until the page says it plays.
async function play(page) {
  await page.evaluate(() => { document.getElementById('message').textContent = ''; });
  await page.click('#play');
  await page.waitForFunction(() => /^play(ing|ed) /.test(document.getElementById('message').textContent));
}

// The image behind the Download link, saved as a browser download.
async function download(page) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  return readFileSync(await file.path());
}

function assertWav(bytes) {
  assert.equal(bytes.subarray(0, 4).toString('latin1'), 'RIFF');
  assert.equal(bytes.subarray(8, 12).toString('latin1'), 'WAVE');
  assert.equal(bytes.readUInt32LE(24), 8000);
  assert.equal(bytes.readUInt32LE(40), bytes.length - 44);
  assert.ok(bytes.length > 44 + 2 * 4000, 'at least half a second');
}

// Whether each mora box of phrase `p` is drawn high, and which is the nucleus.
async function pitchOf(page, p) {
  return page.locator(`.phrase[data-phrase="${p}"] .mora`).evaluateAll((boxes) =>
    boxes.map((box) => (box.classList.contains('high') ? 'H' : 'L') + (box.classList.contains('nucleus') ? "'" : '')).join(''));
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

describe('the page served by velmora2-server', () => {
  let server;
  let images = {};
  before(async () => { server = await startServer(); });
  after(async () => {
    if (server) {
      const { code } = await stopServer(server);
      assert.equal(code, 0, server.errors());
    }
  });

  test('type, play, move a nucleus, play again, download, split, join, retype', async () => {
    const { page, problems } = await newPage(browser);
    await page.goto(server.url);
    await page.waitForSelector('.mora');
    assert.match(await page.textContent('#backend'), /server/);

    await readNotation(page, SENTENCE);
    assert.equal(await phraseCount(page), 2);
    assert.equal(await pitchOf(page, 0), "H'LL");
    assert.equal(await pitchOf(page, 1), "H'LLLLL");

    const [response] = await Promise.all([
      page.waitForResponse((r) => r.url().endsWith('/synthesize')),
      play(page),
    ]);
    assert.equal(response.status(), 200);
    assert.equal(response.headers()['content-type'], 'audio/wav');
    const before = Buffer.from(await response.body());
    assertWav(before);
    images.unedited = before;

    // The nucleus of the first phrase moves to its second mora.
    await page.click('.phrase[data-phrase="0"] .mora[data-mora="2"]');
    await page.waitForFunction(() => document.getElementById('phonetic').value.startsWith("あめ'が"));
    assert.equal(await pitchOf(page, 0), "LH'L");
    await play(page);
    const edited = await download(page);
    assertWav(edited);
    assert.notDeepEqual(edited, before, 'the edit changed the sound');
    images.edited = edited;
    assert.equal(await notation(page), "あめ'が/ふ'っています。");
    await page.screenshot({ path: join(artifacts, 'page-server.png'), fullPage: true });

    // Clicking it again leaves the phrase without a fall.
    await page.click('.phrase[data-phrase="0"] .mora[data-mora="2"]');
    await page.waitForFunction(() => document.getElementById('phonetic').value.startsWith('あめが/'));
    assert.equal(await pitchOf(page, 0), 'LHH');

    // Split the second phrase before its third mora, then join it again.
    await page.locator('.phrase[data-phrase="1"] .gap').nth(1).click();
    await page.waitForFunction(() => document.querySelectorAll('.phrase').length === 3);
    assert.equal(await notation(page), "あめが/ふ'っ/ています。");
    await page.locator('.joint').nth(1).click();
    await page.waitForFunction(() => document.querySelectorAll('.phrase').length === 2);
    assert.equal(await notation(page), "あめが/ふ'っています。");

    // Retype the first phrase's reading.
    await page.click('.phrase[data-phrase="0"] .retype');
    await page.fill('.phrase-edit', "さ'くらが");
    await page.press('.phrase-edit', 'Enter');
    await page.waitForFunction(() => document.getElementById('phonetic').value.startsWith("さ'くらが/"));
    assert.equal(await pitchOf(page, 0), "H'LLL");
    assert.deepEqual(problems, []);
  });

  test('errors are shown with the character at fault', async () => {
    const { page, problems } = await newPage(browser);
    await page.goto(server.url);
    await page.waitForSelector('.mora');
    await readNotation(page, "か'さヴ。");
    await page.click('#play');
    await page.waitForFunction(() => document.getElementById('message').classList.contains('error'));
    assert.match(await message(page), /status 105.*character 4, "ヴ"/);
    assert.deepEqual(problems, []);
  });

  test('ordinary text through the front end', { skip: !withFrontend && 'built without the front end' }, async () => {
    const { page, problems } = await newPage(browser);
    await page.goto(server.url);
    await page.waitForSelector('.mora');
    // A server with the front end opens the page on ordinary text, read.
    assert.equal(await page.isChecked('input[name=kind][value=text]'), true);
    assert.match(await notation(page), /^きょ/);
    await page.fill('#text', '明日は雨ですか？');
    await page.check('input[name=kind][value=text]');
    await page.click('#read');
    await page.waitForFunction(() => document.getElementById('phonetic').value.startsWith('あした'));
    assert.ok((await phraseCount(page)) >= 2);
    await play(page);
    assertWav(await download(page));
    await page.screenshot({ path: join(artifacts, 'page-text.png'), fullPage: true });
    assert.deepEqual(problems, []);
  });

  test('the page opened from files, with no server, says what the server says', {
    skip: !process.env.VELMORA2_WASM_PAGE && 'no WebAssembly page given (VELMORA2_WASM_PAGE)',
  }, async () => {
    const { page, problems } = await newPage(browser);
    await page.goto(pathToFileURL(process.env.VELMORA2_WASM_PAGE).href);
    await page.waitForSelector('.mora');
    assert.match(await page.textContent('#backend'), /WebAssembly/);
    assert.equal(await page.isDisabled('#kind-text'), true);
    await readNotation(page, SENTENCE);
    await play(page);
    assert.deepEqual(await download(page), images.unedited);
    await page.click('.phrase[data-phrase="0"] .mora[data-mora="2"]');
    await page.waitForFunction(() => document.getElementById('phonetic').value.startsWith("あめ'が"));
    await play(page);
    assert.deepEqual(await download(page), images.edited);
    await page.screenshot({ path: join(artifacts, 'page-files.png'), fullPage: true });
    assert.deepEqual(problems, []);
  });

  test('screenshots are kept', () => {
    assert.ok(statSync(join(artifacts, 'page-server.png')).size > 10000);
  });
});
