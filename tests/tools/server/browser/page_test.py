"""The page in headless Chromium (Debian's chromium, driven through
chromium-driver by python3-selenium): served by a velmora2-server that the
test starts and stops, and, when the WebAssembly page is given, opened from
files with no server at all.

  VELMORA2_SERVER=…/velmora2-server [VELMORA2_SERVER_FRONTEND=1]
  [VELMORA2_WASM_PAGE=…/bindings/wasm/page/index.html]
  [VELMORA2_CHROMIUM=/usr/bin/chromium] [VELMORA2_CHROMEDRIVER=/usr/bin/chromedriver]
  VELMORA2_ARTIFACTS=folder
  python3 -m pytest page_test.py

Screenshots are kept in VELMORA2_ARTIFACTS.
"""
import base64
import json
import os
import pathlib
import struct
import sys
import time

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from server_process import ServerProcess, server_binary  # noqa: E402

ARTIFACTS = pathlib.Path(os.environ["VELMORA2_ARTIFACTS"])
WITH_FRONTEND = os.environ.get("VELMORA2_SERVER_FRONTEND") == "1"
WASM_PAGE = os.environ.get("VELMORA2_WASM_PAGE")
SENTENCE = "あ'めが/ふ'っています。"
TIMEOUT = 30

# Screenshots of an earlier run must not pass for this run's.
ARTIFACTS.mkdir(parents=True, exist_ok=True)
for old in ARTIFACTS.glob("page-*.png"):
    old.unlink()

# Uncaught errors and unhandled rejections of the page, kept where the test
# can read them; installed before any script of the page runs.
RECORD_PROBLEMS = """
window.__problems = [];
window.addEventListener('error', (event) => window.__problems.push(String(event.message)));
window.addEventListener('unhandledrejection', (event) => window.__problems.push(String(event.reason)));
"""


class Page:
    """One Chromium with one page, and the waits and reads the tests use."""

    def __init__(self, downloads):
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ.get("VELMORA2_CHROMIUM", "/usr/bin/chromium")
        for argument in ("--headless=new", "--window-size=1100,1000", "--mute-audio",
                         "--autoplay-policy=no-user-gesture-required"):
            options.add_argument(argument)
        if os.getuid() == 0:
            # Chromium's sandbox does not run as root (CI runs as root).
            options.add_argument("--no-sandbox")
        # The performance log carries the network events that response() reads.
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        service = Service(
            executable_path=os.environ.get("VELMORA2_CHROMEDRIVER", "/usr/bin/chromedriver"))
        self.driver = webdriver.Chrome(options=options, service=service)
        self.downloads = downloads
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": RECORD_PROBLEMS})
        self.network_events = []

    def close(self):
        self.driver.quit()

    def goto(self, url):
        self.driver.get(url)
        self.wait_for_selector(".mora")

    def wait_until(self, script, *arguments):
        """Waits until the script returns a true value; returns that value."""
        return WebDriverWait(self.driver, TIMEOUT).until(
            lambda driver: driver.execute_script(script, *arguments),
            "waited %d s for: %s %r" % (TIMEOUT, script, arguments))

    def wait_for_selector(self, selector):
        WebDriverWait(self.driver, TIMEOUT).until(
            expected_conditions.presence_of_element_located((By.CSS_SELECTOR, selector)))

    def find(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def click(self, selector_or_element):
        element = selector_or_element
        if isinstance(selector_or_element, str):
            element = WebDriverWait(self.driver, TIMEOUT).until(
                expected_conditions.element_to_be_clickable((By.CSS_SELECTOR, selector_or_element)))
        element.click()

    def fill(self, selector, value):
        """Puts value into a field as typing would: the value, then input."""
        self.driver.execute_script(
            "const field = document.querySelector(arguments[0]);"
            "field.value = arguments[1];"
            "field.dispatchEvent(new Event('input', { bubbles: true }));",
            selector, value)

    def text(self, selector):
        return self.driver.execute_script("return document.querySelector(arguments[0]).textContent;", selector)

    def notation(self):
        return self.driver.execute_script("return document.getElementById('phonetic').value;")

    def phrase_count(self):
        return len(self.driver.find_elements(By.CSS_SELECTOR, ".phrase"))

    def problems(self):
        return self.driver.execute_script("return window.__problems;")

    def pitch_of(self, phrase):
        """Whether each mora box of the phrase is drawn high, and which is the nucleus."""
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll(`.phrase[data-phrase=\"${arguments[0]}\"] .mora`))"
            ".map((box) => (box.classList.contains('high') ? 'H' : 'L')"
            " + (box.classList.contains('nucleus') ? \"'\" : '')).join('');",
            phrase)

    def read_notation(self, phonetic):
        """Reads the notation into phrases with the Read button."""
        self.fill("#text", phonetic)
        self.click("input[name=kind][value=phonetic]")
        self.click("#read")
        self.wait_until("return document.getElementById('phonetic').value === arguments[0];", phonetic)

    def play(self):
        """Plays, and waits until the page says it plays."""
        self.driver.execute_script("document.getElementById('message').textContent = '';")
        self.click("#play")
        self.wait_until("return /^play(ing|ed) /.test(document.getElementById('message').textContent);")

    def download(self):
        """The image behind the Download link, saved as a browser download
        into a folder of its own."""
        folder = self.downloads / ("%d" % len(list(self.downloads.iterdir())))
        folder.mkdir()
        self.driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(folder)})
        self.click("#download")
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            files = list(folder.iterdir())
            if len(files) == 1 and files[0].name == "velmora2.wav":
                return files[0].read_bytes()
            time.sleep(0.05)
        raise AssertionError("no download in %d s: %r" % (TIMEOUT, list(folder.iterdir())))

    def response(self, path_end):
        """(status, headers, body) of the last response whose URL ends with
        path_end, once its body has arrived; it waits for it."""
        deadline = time.monotonic() + TIMEOUT
        found = None
        while time.monotonic() < deadline:
            for entry in self.driver.get_log("performance"):
                self.network_events.append(json.loads(entry["message"])["message"])
            finished = {event["params"]["requestId"] for event in self.network_events
                        if event["method"] == "Network.loadingFinished"}
            for event in self.network_events:
                if (event["method"] == "Network.responseReceived"
                        and event["params"]["response"]["url"].endswith(path_end)
                        and event["params"]["requestId"] in finished):
                    found = event["params"]
            if found is not None:
                break
            time.sleep(0.05)
        assert found is not None, "no response for %s in %d s" % (path_end, TIMEOUT)
        body = self.driver.execute_cdp_cmd("Network.getResponseBody", {"requestId": found["requestId"]})
        data = base64.b64decode(body["body"]) if body["base64Encoded"] else body["body"].encode("utf-8")
        headers = {name.lower(): value for name, value in found["response"]["headers"].items()}
        return found["response"]["status"], headers, data

    def request_body(self, path_end):
        """The JSON body of the last request sent to a URL ending with
        path_end (read from the events response() has gathered)."""
        for entry in self.driver.get_log("performance"):
            self.network_events.append(json.loads(entry["message"])["message"])
        sent = [event["params"]["request"] for event in self.network_events
                if event["method"] == "Network.requestWillBeSent"
                and event["params"]["request"]["url"].endswith(path_end)]
        assert sent, "no request to %s" % path_end
        return json.loads(sent[-1]["postData"])

    def screenshot(self, path):
        """The whole page, also what lies below the window."""
        size = self.driver.execute_cdp_cmd("Page.getLayoutMetrics", {})["cssContentSize"]
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True,
            "clip": {"x": 0, "y": 0, "width": size["width"], "height": size["height"], "scale": 1}})
        path.write_bytes(base64.b64decode(shot["data"]))


def assert_wav(image):
    assert image[0:4] == b"RIFF" and image[8:12] == b"WAVE", image[:16]
    assert struct.unpack_from("<I", image, 24)[0] == 8000
    assert struct.unpack_from("<I", image, 40)[0] == len(image) - 44
    assert len(image) > 44 + 2 * 4000, "at least half a second"


@pytest.fixture(scope="module")
def server():
    process = ServerProcess(server_binary()).start()
    yield process
    process.stop_cleanly()


@pytest.fixture
def page(tmp_path):
    opened = Page(tmp_path)
    yield opened
    opened.close()


# The server's images, for the page opened from files to match.
IMAGES = {}


def test_type_play_move_a_nucleus_play_again_download_split_join_retype(server, page):
    page.goto(server.url)
    assert "server" in page.text("#backend")

    page.read_notation(SENTENCE)
    assert page.phrase_count() == 2
    assert page.pitch_of(0) == "H'LL"
    assert page.pitch_of(1) == "H'LLLLL"

    page.play()
    status, headers, unedited = page.response("/synthesize")
    assert status == 200
    assert headers["content-type"] == "audio/wav"
    assert_wav(unedited)
    IMAGES["unedited"] = unedited

    # The nucleus of the first phrase moves to its second mora.
    page.click('.phrase[data-phrase="0"] .mora[data-mora="2"]')
    page.wait_until("return document.getElementById('phonetic').value.startsWith(\"あめ'が\");")
    assert page.pitch_of(0) == "LH'L"
    page.play()
    edited = page.download()
    assert_wav(edited)
    assert edited != unedited, "the edit changed the sound"
    IMAGES["edited"] = edited
    assert page.notation() == "あめ'が/ふ'っています。"
    page.screenshot(ARTIFACTS / "page-server.png")

    # Clicking it again leaves the phrase without a fall.
    page.click('.phrase[data-phrase="0"] .mora[data-mora="2"]')
    page.wait_until("return document.getElementById('phonetic').value.startsWith('あめが/');")
    assert page.pitch_of(0) == "LHH"

    # Split the second phrase before its third mora, then join it again.
    page.click(page.driver.find_elements(By.CSS_SELECTOR, '.phrase[data-phrase="1"] .gap')[1])
    page.wait_until("return document.querySelectorAll('.phrase').length === 3;")
    assert page.notation() == "あめが/ふ'っ/ています。"
    page.click(page.driver.find_elements(By.CSS_SELECTOR, ".joint")[1])
    page.wait_until("return document.querySelectorAll('.phrase').length === 2;")
    assert page.notation() == "あめが/ふ'っています。"

    # Retype the first phrase's reading.
    page.click('.phrase[data-phrase="0"] .retype')
    page.fill(".phrase-edit", "さ'くらが")
    page.find(".phrase-edit").send_keys(Keys.ENTER)
    page.wait_until("return document.getElementById('phonetic').value.startsWith(\"さ'くらが/\");")
    assert page.pitch_of(0) == "H'LLL"
    assert page.problems() == []


def test_errors_are_shown_with_the_character_at_fault(server, page):
    page.goto(server.url)
    # Read refuses what Play would refuse, as the server's /phonetic does.
    page.fill("#text", "か'さヴ。")
    page.click("input[name=kind][value=phonetic]")
    page.click("#read")
    page.wait_until("return document.getElementById('message').classList.contains('error');")
    assert "status 105" in page.text("#message")
    assert 'character 4, "ヴ"' in page.text("#message")
    assert page.problems() == []


def blank_canvas(page, selector):
    """Whether nothing is drawn on the canvas."""
    return page.driver.execute_script(
        "const canvas = document.querySelector(arguments[0]);"
        "const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;"
        "return pixels.every((value) => value === 0);", selector)


def test_an_error_leaves_nothing_of_the_sentence_before(server, page):
    page.goto(server.url)
    page.read_notation(SENTENCE)
    page.play()
    page.wait_until("return document.getElementById('download').href.startsWith('blob:');")
    assert page.text("#wav-info") != ""
    assert not blank_canvas(page, "#waveform") and not blank_canvas(page, "#spectrogram")
    for notation in ("か'さ漢。", "あ<NUM VAL=1"):
        page.fill("#text", notation)
        page.click("#read")
        page.wait_until("return document.getElementById('message').classList.contains('error');")
        assert page.text("#wav-info") == ""
        assert blank_canvas(page, "#waveform") and blank_canvas(page, "#spectrogram")
        assert page.driver.execute_script("return document.getElementById('download').getAttribute('href');") is None
        assert page.phrase_count() == 0 and page.notation() == ""
        assert page.find("#play").get_attribute("disabled") is not None
        # The sound played just before ends meanwhile: its "played" does
        # not take the error's place.
        time.sleep(1.5)
        assert page.driver.execute_script("return document.getElementById('message').classList.contains('error');")
        # The next reading is whole again.
        page.read_notation(SENTENCE)
        page.play()
        assert_wav(page.download())
    assert page.problems() == []


def test_enter_reads_and_one_phrase_is_singular(server, page):
    page.goto(server.url)
    page.click("input[name=kind][value=phonetic]")
    page.fill("#text", "あ'め")
    page.find("#text").send_keys(Keys.END, Keys.ENTER)
    page.wait_until("return document.getElementById('phonetic').value === \"あ'め\";")
    assert page.text("#message") == "1 accent phrase"
    assert page.driver.execute_script("return document.getElementById('text').value;") == "あ'め"
    page.read_notation(SENTENCE)
    assert page.text("#message") == "2 accent phrases"


def test_download_without_playing_first(server, page):
    page.goto(server.url)
    page.read_notation(SENTENCE)
    # Nothing has been played: the download makes the image itself.
    assert page.driver.execute_script("return document.getElementById('download').getAttribute('href');") is None
    image = page.download()
    assert_wav(image)
    IMAGES.setdefault("unedited", image)
    assert image == IMAGES["unedited"]


def test_number_tags_show_their_number(server, page):
    page.goto(server.url)
    page.read_notation("<NUMK VAL=12 COUNTER=こ>/で'んわ<NUM VAL=110>")
    # On a mora box of its own, or under the tag's reading where the server
    # spells it out.
    tags = page.driver.execute_script(
        "return Array.from(document.querySelectorAll('.phrases .tag'))"
        ".map((box) => [box.querySelector('.tag-value').textContent, box.querySelector('.tag-kind').textContent,"
        " box.dataset.tag]);")
    assert tags == [["12こ", "number", "<NUMK VAL=12 COUNTER=こ>"], ["110", "digits", "<NUM VAL=110>"]]
    assert "<" not in page.text(".phrases .tag .tag-value")
    page.play()
    assert page.problems() == []


def peak(image):
    """The largest sample of a WAV image, in magnitude."""
    return max(abs(value) for value in struct.unpack_from("<%dh" % ((len(image) - 44) // 2), image, 44))


def mora_texts(page, phrase):
    return page.driver.execute_script(
        "return Array.from(document.querySelectorAll(`.phrase[data-phrase=\"${arguments[0]}\"] .mora`))"
        ".map((box) => box.textContent);", phrase)


@pytest.mark.skipif(not WITH_FRONTEND, reason="built without the front end, whose library spells tags out")
def test_a_tag_phrase_is_shown_as_its_kana_and_its_accent_moves(server, page):
    page.goto(server.url)
    page.read_notation("<NUMK VAL=12 COUNTER=こ>/で'んわ<NUM VAL=110>。")
    page.play()
    _, _, with_tags = page.response("/synthesize")
    reading = mora_texts(page, 0)
    assert len(reading) >= 3 and not any("<" in mora for mora in reading), reading
    assert page.find('.phrase[data-phrase="0"] .tag').get_attribute("data-tag") == "<NUMK VAL=12 COUNTER=こ>"
    assert not any("<" in mora for mora in mora_texts(page, 1))
    page.screenshot(ARTIFACTS / "page-tags.png")

    # The nucleus moves to the first mora: the phrase becomes its kana.
    page.click('.phrase[data-phrase="0"] .mora[data-mora="1"]')
    page.wait_until("return !document.getElementById('phonetic').value.startsWith('<NUMK');")
    assert page.notation().startswith("".join(reading[:1]) + "'" + "".join(reading[1:]))
    assert page.notation().endswith("/で'んわ<NUM VAL=110>。")
    assert page.pitch_of(0) == "H'" + "L" * (len(reading) - 1)
    assert not page.driver.find_elements(By.CSS_SELECTOR, '.phrase[data-phrase="0"] .tag')
    page.play()
    _, _, moved = page.response("/synthesize")
    assert_wav(moved)
    assert moved != with_tags
    assert page.request_body("/synthesize")["phrases"][0]["morae"] == reading
    assert page.problems() == []


@pytest.mark.skipif(not WITH_FRONTEND, reason="built without the front end, whose library renders with controls")
def test_pitch_and_volume_sliders_reach_the_sound(server, page):
    page.goto(server.url)
    page.read_notation(SENTENCE)
    plain = page.download()
    assert "pitch" not in page.request_body("/synthesize")
    page.fill("#pitch", "5")
    assert page.text("#pitch-value") == "5"
    higher = page.download()
    assert page.request_body("/synthesize")["pitch"] == 5
    assert_wav(higher)
    assert higher != plain and len(higher) == len(plain)
    page.fill("#volume", "50")
    assert page.text("#volume-value") == "50"
    quieter = page.download()
    body = page.request_body("/synthesize")
    assert (body["pitch"], body["volume"]) == (5, 50)
    assert abs(peak(quieter) - peak(higher) / 2) <= 1
    assert page.problems() == []


def test_a_long_phrase_wraps_at_390_pixels(server, page):
    page.driver.set_window_size(390, 900)
    page.goto(server.url)
    page.read_notation("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ'。")
    assert page.phrase_count() == 1
    overflow = page.driver.execute_script(
        "const width = document.documentElement.clientWidth;"
        "const boxes = Array.from(document.querySelectorAll('.mora, .joint, button, input, select, canvas'));"
        "return {scroll: document.documentElement.scrollWidth - width,"
        " outside: boxes.filter((box) => box.getBoundingClientRect().right > width + 0.5).length,"
        " rows: new Set(Array.from(document.querySelectorAll('.mora')).map((box) => box.getBoundingClientRect().top)).size};")
    assert overflow["scroll"] <= 0 and overflow["outside"] == 0, overflow
    assert overflow["rows"] > 1, overflow
    page.screenshot(ARTIFACTS / "page-narrow.png")
    assert page.problems() == []


@pytest.mark.skipif(not WITH_FRONTEND, reason="built without the front end")
def test_notation_with_kanji_does_not_change_the_mode(server, page):
    page.goto(server.url)
    page.click("input[name=kind][value=phonetic]")
    page.fill("#text", "あめ漢字")
    page.click("#read")
    page.wait_until("return document.getElementById('message').classList.contains('error');")
    assert "status 105" in page.text("#message") and "Japanese text" in page.text("#message")
    assert page.find("input[name=kind][value=phonetic]").is_selected()
    # The next notation is read as notation.
    page.fill("#text", "あ'め")
    page.click("#read")
    page.wait_until("return document.getElementById('phonetic').value === \"あ'め\";")
    assert page.pitch_of(0) == "H'L"
    assert page.find("input[name=kind][value=phonetic]").is_selected()


@pytest.mark.skipif(not WITH_FRONTEND, reason="built without the front end")
def test_ordinary_text_through_the_front_end(server, page):
    page.goto(server.url)
    # A server with the front end opens the page on ordinary text, read.
    assert page.find("input[name=kind][value=text]").is_selected()
    assert page.notation().startswith("きょ")
    page.fill("#text", "明日は雨ですか？")
    page.click("input[name=kind][value=text]")
    page.click("#read")
    page.wait_until("return document.getElementById('phonetic').value.startsWith('あした');")
    assert page.phrase_count() >= 2
    page.play()
    assert_wav(page.download())
    page.screenshot(ARTIFACTS / "page-text.png")
    assert page.problems() == []


@pytest.mark.skipif(not WASM_PAGE, reason="no WebAssembly page given (VELMORA2_WASM_PAGE)")
def test_the_page_opened_from_files_with_no_server_says_what_the_server_says(page):
    page.goto(pathlib.Path(WASM_PAGE).resolve().as_uri())
    assert "WebAssembly" in page.text("#backend")
    assert not page.find("#kind-text").is_enabled()
    page.read_notation(SENTENCE)
    page.play()
    assert page.download() == IMAGES["unedited"]
    page.click('.phrase[data-phrase="0"] .mora[data-mora="2"]')
    page.wait_until("return document.getElementById('phonetic').value.startsWith(\"あめ'が\");")
    page.play()
    assert page.download() == IMAGES["edited"]
    page.screenshot(ARTIFACTS / "page-files.png")
    assert page.problems() == []


def test_screenshots_are_kept():
    assert (ARTIFACTS / "page-server.png").stat().st_size > 10000
