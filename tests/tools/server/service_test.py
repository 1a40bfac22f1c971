"""velmora2-server over HTTP: every route, every error, the queue bound,
CORS, and a stop and restart on the same port."""
import concurrent.futures
import json
import os
import re
import socket
import struct
import subprocess
import unittest

from server_process import ServerProcess, server_binary

SENTENCE = "きょ'うわ/い'い/て'んきです。"
WITH_FRONTEND = os.environ.get("VELMORA2_SERVER_FRONTEND") == "1"


def wav_samples(image, expected_rate=8000):
    """The sample count of a WAV image, after checking its header."""
    riff, size, wave, fmt = struct.unpack_from("<4sI4s4s", image)
    assert (riff, wave, fmt) == (b"RIFF", b"WAVE", b"fmt "), image[:16]
    channels, rate, _, _, bits = struct.unpack_from("<HIIHH", image, 22)
    assert (channels, rate, bits) == (1, expected_rate, 16)
    assert image[36:40] == b"data" and size == len(image) - 8
    return struct.unpack_from("<I", image, 40)[0] // 2


def pcm(image):
    """The samples of a WAV image as it is laid out here (44-byte header)."""
    return struct.unpack_from("<%dh" % wav_samples(image, struct.unpack_from("<I", image, 24)[0]), image, 44)


class OneServerTest(unittest.TestCase):
    """Tests against one server for the whole class."""

    @classmethod
    def setUpClass(cls):
        cls.server = ServerProcess(server_binary()).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop_cleanly()

    def post_json(self, path, body, **options):
        status, headers, data = self.server.post(path, body, **options)
        self.assertEqual(headers.get("Content-Type"), "application/json", data)
        return status, json.loads(data)

    def assert_refused(self, answer, http, status, position, character):
        """An error answer: its HTTP status, a message, and the fields a
        program reads; returns the reply."""
        got_http, headers, data = answer
        self.assertEqual(got_http, http, data)
        self.assertEqual(headers.get("Content-Type"), "application/json")
        reply = json.loads(data)
        self.assertTrue(reply["message"])
        self.assertEqual(reply.get("status"), status)
        self.assertEqual(reply.get("position"), position)
        self.assertEqual(reply.get("character"), character)
        return reply


class ServiceTest(OneServerTest):

    def test_synthesize_phonetic_and_phrases_give_the_same_image(self):
        status, headers, wav = self.server.post("/synthesize", {"phonetic": SENTENCE})
        self.assertEqual(status, 200)
        self.assertEqual(headers.get("Content-Type"), "audio/wav")
        self.assertGreater(wav_samples(wav), 8000)
        status, analysis = self.post_json("/phonetic", {"phonetic": SENTENCE})
        self.assertEqual(status, 200)
        status, _, from_phrases = self.server.post("/synthesize", {"phrases": analysis["phrases"]})
        self.assertEqual(status, 200)
        self.assertEqual(from_phrases, wav)

    def test_speed_and_voice_change_the_image(self):
        images = {}
        for options in ({}, {"speed": 100, "voice": "default"}, {"speed": 200}, {"voice": "large"}):
            status, _, wav = self.server.post("/synthesize", dict(phonetic=SENTENCE, **options))
            self.assertEqual(status, 200, options)
            images[json.dumps(options)] = wav
        plain = images["{}"]
        self.assertEqual(images['{"speed": 100, "voice": "default"}'], plain)
        self.assertLess(wav_samples(images['{"speed": 200}']), wav_samples(plain) * 0.7)
        self.assertNotEqual(images['{"voice": "large"}'], plain)

    def test_phonetic_gives_phrases_and_reads_them_back(self):
        status, reply = self.post_json("/phonetic", {"phonetic": "きょ'うわ、キ゜ャ_シ<NUM VAL=12>/とーきょー'"})
        self.assertEqual(status, 200)
        self.assertEqual(reply["warnings"], [])
        self.assertEqual(reply["phrases"], [
            {"morae": ["きょ", "う", "わ"], "accent": 1, "pause": "、"},
            {"morae": ["キ゜ャ", "_シ", "<NUM VAL=12>"], "accent": 0, "boundary": "/"},
            {"morae": ["と", "ー", "きょ", "ー"], "accent": 4},
        ])
        status, again = self.post_json("/phonetic", {"phrases": reply["phrases"]})
        self.assertEqual(status, 200)
        self.assertEqual(again["phonetic"], "きょ'うわ、キ゜ャ_シ<NUM VAL=12>/とーきょー'")

    def test_voices_health_and_page(self):
        status, headers, data = self.server.get("/voices")
        self.assertEqual(status, 200)
        names = [voice["name"] for voice in json.loads(data)["voices"]]
        self.assertEqual(names[0], "default")
        self.assertIn("large", names)
        status, _, data = self.server.get("/health")
        self.assertEqual(status, 200)
        health = json.loads(data)
        self.assertEqual(health["status"], "ok")
        self.assertGreaterEqual(health["workers"], 1)
        status, headers, data = self.server.get("/")
        self.assertEqual(status, 200)
        self.assertIn("text/html", headers.get("Content-Type"))
        self.assertIn(b"<html", data)

    def test_errors(self):
        big = "あ" * 2000  # 6000 bytes of UTF-8, over the 4096 allowed
        cases = [
            # (body, content type, HTTP status, library status, position, character)
            (b"{\"phonetic\": ", "application/json", 400, None, 13, None),
            (b"[1, 2]", "application/json", 400, None, None, None),
            (b"{\"phonetic\": \"\xff\xfe\"}", "application/json", 400, None, 14, None),
            # Positions count characters, not bytes: か is one.
            (b"{\"phonetic\": \"\xe3\x81\x8b\xff\"}", "application/json", 400, None, 15, None),
            ({"phonetic": SENTENCE}, "text/plain", 415, None, None, None),
            ({}, "application/json", 400, None, None, None),
            ({"phonetic": SENTENCE, "phrases": []}, "application/json", 400, None, None, None),
            ({"phonetic": 5}, "application/json", 400, None, None, None),
            ({"phonetic": big}, "application/json", 413, None, None, None),
            (b"{\"phonetic\": \"" + b"a" * 70000 + b"\"}", "application/json", 413, None, None, None),
            ({"phonetic": SENTENCE, "voice": "nosuchvoice"}, "application/json", 404, None, None, None),
            ({"phonetic": SENTENCE, "voice": "../voices/large"}, "application/json", 400, None, None, None),
            ({"phonetic": SENTENCE, "voice": "/etc/passwd"}, "application/json", 400, None, None, None),
            ({"phonetic": SENTENCE, "voice": "large.voice"}, "application/json", 400, None, None, None),
            ({"phonetic": SENTENCE, "voice": 3}, "application/json", 400, None, None, None),
            ({"phonetic": SENTENCE, "speed": 49}, "application/json", 400, None, None, None),
            ({"phonetic": SENTENCE, "speed": 1.5}, "application/json", 400, None, None, None),
            (b'{"phonetic": "\xe3\x81\x8b", "speed": 1e400}', "application/json", 400, None, None, None),
            ({"phonetic": ""}, "application/json", 422, 111, None, None),
            # Where the library would stop reading: refused at that character.
            ({"phonetic": " "}, "application/json", 422, None, 0, " "),
            ({"phonetic": "か\u0000さ"}, "application/json", 422, None, 1, "\u0000"),
            ({"phonetic": "か'さ あ'め"}, "application/json", 422, None, 3, " "),
            ({"phonetic": "か'さ\n"}, "application/json", 422, None, 3, "\n"),
            ({"phonetic": "か'さ漢。"}, "application/json", 422, 105, 3, "漢"),
            ({"phonetic": "今日は雨"}, "application/json", 422, 105, 0, "今"),
            ({"phrases": []}, "application/json", 422, 111, None, None),
            ({"phonetic": "あ<NUM VAL=1"}, "application/json", 422, 107, 1, "<"),
            ({"phonetic": "か'さ😀"}, "application/json", 422, None, 3, "😀"),
            ({"phrases": [{"morae": ["か"], "accent": 2}]}, "application/json", 400, None, None, None),
            ({"phrases": [{"morae": ["か/さ"]}]}, "application/json", 400, None, None, None),
            ({"phrases": [{"morae": []}]}, "application/json", 400, None, None, None),
            ({"phrases": "か"}, "application/json", 400, None, None, None),
        ]
        for body, content_type, http, status, position, character in cases:
            # /phonetic refuses what /synthesize refuses, save speed and voice,
            # which it does not read.
            paths = ["/synthesize"]
            if not (isinstance(body, dict) and ("speed" in body or "voice" in body)) and b"1e400" not in str(body).encode():
                paths.append("/phonetic")
            for path in paths:
                with self.subTest(path=path, body=str(body)[:60]):
                    self.assert_refused(self.server.post(path, body, content_type=content_type),
                                        http, status, position, character)

    @unittest.skipUnless(WITH_FRONTEND, "built without the text front end")
    def test_text_goes_through_the_front_end(self):
        status, reply = self.post_json("/phonetic", {"text": "今日はいい天気です。"})
        self.assertEqual(status, 200)
        self.assertEqual(len(reply["lines"]), 1)
        self.assertEqual(reply["phonetic"], reply["lines"][0])
        morae = [mora for phrase in reply["phrases"] for mora in phrase["morae"]]
        self.assertEqual("".join(morae), "きょーわいいてんきです")
        self.assertTrue(any(phrase["accent"] > 0 for phrase in reply["phrases"]))
        # The text, its notation and its phrases sound the same.
        images = [self.server.post("/synthesize", body)
                  for body in ({"text": "今日はいい天気です。"}, {"phonetic": reply["phonetic"]},
                               {"phrases": reply["phrases"]})]
        for status, _, _ in images:
            self.assertEqual(status, 200)
        self.assertEqual(images[0][2], images[1][2])
        self.assertEqual(images[0][2], images[2][2])
        # Nothing to say: the warnings tell why.
        status, reply = self.post_json("/phonetic", {"text": "★"})
        self.assertEqual((status, reply["lines"]), (200, []))
        self.assertTrue(reply["warnings"])
        status, reply = self.post_json("/synthesize", {"text": "★"})
        self.assertEqual(status, 422)
        self.assertIn("★", reply["message"])
        # A NUL in the text is refused where it stands, not read up to.
        status, reply = self.post_json("/phonetic", {"text": "今日は\u0000雨"})
        self.assertEqual((status, reply.get("position")), (422, 3))

    @unittest.skipUnless(WITH_FRONTEND, "built without the text front end")
    def test_a_long_text_is_spoken_line_by_line_into_one_image(self):
        text = "今日はいい天気です。" * 300  # 9000 bytes, over one call of the library
        with ServerProcess(server_binary(), "--max-text", "16384") as server:
            status, _, data = server.post("/phonetic", {"text": text})
            self.assertEqual(status, 200)
            reply = json.loads(data)
            self.assertGreater(len(reply["lines"]), 1)
            self.assertEqual(reply["phonetic"], "".join(reply["lines"]))
            status, _, whole = server.post("/synthesize", {"text": text, "speed": 150})
            self.assertEqual(status, 200)
            samples = b""
            for line in reply["lines"]:
                status, _, wav = server.post("/synthesize", {"phonetic": line, "speed": 150})
                self.assertEqual(status, 200)
                samples += wav[44:]
        self.assertEqual(whole[44:], samples)
        self.assertEqual(wav_samples(whole), len(samples) // 2)
        self.assertEqual(whole[:40], wav[:4] + struct.pack("<I", len(whole) - 8) + wav[8:40])

    @unittest.skipIf(WITH_FRONTEND, "built with the text front end")
    def test_text_without_the_front_end_is_501(self):
        status, reply = self.post_json("/synthesize", {"text": "今日は"})
        self.assertEqual(status, 501)
        self.assertIn("front end", reply["message"])
        # So are the controls, SSML and tag readings, which its library gives.
        for path, body in (("/synthesize", {"phonetic": SENTENCE, "pitch": 2}),
                           ("/synthesize", {"ssml": "<speak>はい</speak>"}),
                           ("/phonetic", {"phonetic": "<NUM VAL=1>", "readings": True})):
            status, reply = self.post_json(path, body)
            self.assertEqual(status, 501, body)
            self.assertIn("front end", reply["message"])

    def test_wrong_methods_get_405_with_allow(self):
        for method, path, allowed in (("GET", "/synthesize", "POST"), ("PUT", "/phonetic", "POST"),
                                      ("POST", "/health", "GET, HEAD"), ("DELETE", "/voices", "GET, HEAD"),
                                      ("POST", "/index.html", "GET, HEAD")):
            with self.subTest(method=method, path=path):
                status, headers, data = self.server.request(method, path, b"{}")
                self.assertEqual(status, 405, data)
                self.assertEqual(headers.get("Allow"), allowed)
                self.assertTrue(json.loads(data)["message"])

    def test_access_log_lines(self):
        log = os.path.join(os.environ.get("TMPDIR", "/tmp"), "velmora2-access-%d.log" % os.getpid())
        with ServerProcess(server_binary(), "--access-log", log) as server:
            server.get("/health")
            server.post("/synthesize", {"phonetic": SENTENCE})
            with socket.create_connection(("127.0.0.1", server.port), timeout=10) as connection:
                connection.sendall(b"GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX: " + b"a" * 20000 + b"\r\n\r\n")
                connection.recv(65536)
        with open(log) as lines:
            written = lines.read().splitlines()
        os.unlink(log)
        pattern = r'^127\.0\.0\.1 - - \[\d\d/\w{3}/\d{4}:\d\d:\d\d:\d\d \+0000\] "%s" %d \d+$'
        # A line is written when its answer has gone out, by the thread that
        # sent it, so the order of answers close together is not kept.
        self.assertEqual(len(written), 3, written)
        for request, status in (("GET /health HTTP/1.1", 200), ("POST /synthesize HTTP/1.1", 200),
                                ("GET /health HTTP/1.1", 431)):
            matching = [line for line in written if re.match(pattern % (request, status), line)]
            self.assertEqual(len(matching), 1, (request, status, written))

    def test_paths_outside_the_page_are_not_served(self):
        for path in ("/nothing", "/../CMakeLists.txt", "/%2e%2e/CMakeLists.txt", "/synthesize"):
            with self.subTest(path=path):
                status, headers, data = self.server.get(path)
                self.assertIn(status, (400, 404, 405))
                self.assertNotIn(b"cmake_minimum_required", data)
        # A raw request line, which no client library would normalise.
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=10) as connection:
            connection.sendall(b"GET /../../CMakeLists.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            answer = b""
            while chunk := connection.recv(65536):
                answer += chunk
        self.assertNotIn(b" 200 ", answer.split(b"\r\n")[0])
        self.assertNotIn(b"cmake_minimum_required", answer)

    def test_no_cors_unless_asked(self):
        _, headers, _ = self.server.get("/health", headers={"Origin": "http://example.test"})
        self.assertIsNone(headers.get("Access-Control-Allow-Origin"))
        with ServerProcess(server_binary(), "--cors", "http://example.test") as open_server:
            _, headers, _ = open_server.get("/health", headers={"Origin": "http://example.test"})
            self.assertEqual(headers.get("Access-Control-Allow-Origin"), "http://example.test")
            status, headers, _ = open_server.request("OPTIONS", "/synthesize", content_type=None)
            self.assertEqual(status, 204)
            self.assertIn("POST", headers.get("Access-Control-Allow-Methods"))


@unittest.skipUnless(WITH_FRONTEND, "built without the text front end, whose library renders with controls")
class ControlsTest(OneServerTest):
    """pitch, volume, sample_rate, fast speeds and SSML in /synthesize, and
    the readings of number tags in /phonetic."""

    def synthesize(self, body):
        status, headers, data = self.server.post("/synthesize", body)
        self.assertEqual(status, 200, data[:300])
        self.assertEqual(headers.get("Content-Type"), "audio/wav")
        return headers, data

    def test_controls_reach_the_sound(self):
        _, plain = self.synthesize({"phonetic": SENTENCE})
        # The defaults, given, are the engine's own image; the answer says
        # what the renderer says beside it.
        headers, defaults = self.synthesize({"phonetic": SENTENCE, "pitch": 0, "volume": 100, "sample_rate": 8000})
        self.assertEqual(defaults, plain)
        self.assertEqual(json.loads(headers["Velmora2-Marks"]), [])
        self.assertIsInstance(json.loads(headers["Velmora2-Warnings"]), list)
        self.assertEqual(headers["Velmora2-Clipped-Samples"], "0")
        self.assertIsNone(self.server.post("/synthesize", {"phonetic": SENTENCE})[1].get("Velmora2-Marks"))

        _, quiet = self.synthesize({"phonetic": SENTENCE, "volume": 50})
        self.assertEqual(len(quiet), len(plain))
        self.assertLessEqual(max(abs(a / 2 - b) for a, b in zip(pcm(plain), pcm(quiet))), 1)
        headers, _ = self.synthesize({"phonetic": SENTENCE, "volume": 400})
        self.assertGreater(int(headers["Velmora2-Clipped-Samples"]), 0)

        _, wide = self.synthesize({"phonetic": SENTENCE, "sample_rate": 16000})
        self.assertAlmostEqual(wav_samples(wide, 16000) / wav_samples(plain), 2, delta=0.01)

        _, higher = self.synthesize({"phonetic": SENTENCE, "pitch": 4.5})
        self.assertNotEqual(higher, plain)
        self.assertEqual(wav_samples(higher), wav_samples(plain))

    def test_speeds_above_300_shorten_the_pauses(self):
        sentence = "あ'めが、ふ'っています。は'れるでしょう。"
        lengths = {speed: wav_samples(self.synthesize({"phonetic": sentence, "speed": speed})[1])
                   for speed in (300, 450, 600)}
        self.assertGreater(lengths[300], lengths[450])
        self.assertGreater(lengths[450], lengths[600])
        self.assert_refused(self.server.post("/synthesize", {"phonetic": sentence, "speed": 601}),
                            400, 3010, None, None)

    def test_errors(self):
        cases = [
            # (body, HTTP status, library status, position, character, line and column)
            ({"phonetic": SENTENCE, "pitch": "up"}, 400, None, None, None, None),
            ({"phonetic": SENTENCE, "volume": 1.5}, 400, None, None, None, None),
            ({"phonetic": SENTENCE, "sample_rate": "fast"}, 400, None, None, None, None),
            ({"phonetic": SENTENCE, "sample_rate": 1 << 40}, 400, None, None, None, None),
            # Out of the library's ranges: its status and its words.
            ({"phonetic": SENTENCE, "pitch": 25}, 400, 3010, None, None, None),
            ({"phonetic": SENTENCE, "volume": 401}, 400, 3010, None, None, None),
            ({"phonetic": SENTENCE, "volume": -1}, 400, 3010, None, None, None),
            ({"phonetic": SENTENCE, "sample_rate": 11025}, 400, 3010, None, None, None),
            # The checks of the input are those of every request.
            ({"phonetic": "か'さ漢。", "pitch": 2}, 422, 105, 3, "漢", None),
            ({"phonetic": "か'さ あ'め", "volume": 80}, 422, None, 3, " ", None),
            ({"phonetic": "あ<NUM VAL=1", "sample_rate": 16000}, 422, 107, 1, "<", None),
            ({"phonetic": SENTENCE, "voice": "nosuchvoice", "pitch": 1}, 404, None, None, None, None),
            # Nothing to say, as without the controls.
            ({"phonetic": "", "pitch": 2}, 422, 111, None, None, None),
            ({"phrases": [], "volume": 50}, 422, 111, None, None, None),
            ({"text": "★", "sample_rate": 16000}, 422, None, None, None, None),
            # SSML: alone, a string, well formed, known elements.
            ({"ssml": "<speak>はい</speak>", "text": "はい"}, 400, None, None, None, None),
            ({"ssml": 5}, 400, None, None, None, None),
            ({"ssml": "<speak>" + "あ" * 2000 + "</speak>"}, 413, None, None, None, None),
            ({"ssml": "<speak>\n  はい<break time='1s'>\n</speak>"}, 422, 3008, None, None, 3),
            ({"ssml": "<speak>\n<nosuch>はい</nosuch></speak>"}, 422, 3009, None, None, 2),
        ]
        for body, http, status, position, character, line in cases:
            with self.subTest(body=str(body)[:70]):
                reply = self.assert_refused(self.server.post("/synthesize", body), http, status, position, character)
                self.assertEqual(reply.get("line"), line)
                self.assertEqual("column" in reply, line is not None)

    def test_ssml_marks_come_with_their_offsets(self):
        headers, wav = self.synthesize({"ssml": '<speak>あ\'めが<mark name="雨"/>ふ\'っています。'
                                                 '<break time="500ms"/><mark name="end"/></speak>',
                                        "sample_rate": 16000})
        marks = json.loads(headers["Velmora2-Marks"])
        self.assertTrue(headers["Velmora2-Marks"].isascii())
        self.assertEqual([mark["name"] for mark in marks], ["雨", "end"])
        total = wav_samples(wav, 16000)
        self.assertLess(0, marks[0]["offset"])
        self.assertLess(marks[0]["offset"], marks[1]["offset"])
        self.assertLessEqual(marks[1]["offset"], total)

    def test_tag_phrases_come_with_their_reading_in_kana(self):
        notation = "<NUMK VAL=12 COUNTER=こ>/で'んわ<NUM VAL=110>。"
        status, _, data = self.server.post("/phonetic", {"phonetic": notation, "readings": True})
        self.assertEqual(status, 200, data)
        phrases = json.loads(data)["phrases"]
        self.assertEqual([phrase["morae"][0] for phrase in phrases], ["<NUMK VAL=12 COUNTER=こ>", "で"])
        for phrase in phrases:
            morae = [mora for part in phrase["reading"] for mora in part["morae"]]
            self.assertTrue(morae and not any("<" in mora for mora in morae), phrase)
        self.assertEqual(phrases[1]["reading"][-1].get("pause"), "。")
        # The readings sound as the tags do.
        spelt = [part for phrase in phrases for part in phrase["reading"]]
        self.assertEqual(self.synthesize({"phrases": spelt})[1], self.synthesize({"phonetic": notation})[1])
        # A phrase without tags has none; false asks for none.
        status, _, data = self.server.post("/phonetic", {"phonetic": "か'さ", "readings": True})
        self.assertEqual(json.loads(data)["phrases"], [{"morae": ["か", "さ"], "accent": 1}])
        _, _, data = self.server.post("/phonetic", {"phonetic": notation, "readings": False})
        self.assertNotIn("reading", json.loads(data)["phrases"][0])
        status, _, _ = self.server.post("/phonetic", {"phonetic": notation, "readings": "yes"})
        self.assertEqual(status, 400)

    def test_cors_lets_pages_read_the_marks(self):
        with ServerProcess(server_binary(), "--cors", "http://example.test") as open_server:
            status, headers, _ = open_server.post("/synthesize", {"phonetic": SENTENCE, "pitch": 1})
            self.assertEqual(status, 200)
            self.assertIn("Velmora2-Marks", headers.get("Access-Control-Expose-Headers"))


class LimitsTest(unittest.TestCase):
    def test_a_full_queue_answers_503(self):
        long_text = "/".join(["あ'いうえおかきくけこ"] * 40) + "。"
        with ServerProcess(server_binary(), "--workers", "1", "--queue", "1") as server:
            with concurrent.futures.ThreadPoolExecutor(12) as pool:
                answers = list(pool.map(lambda _: server.post("/synthesize", {"phonetic": long_text}), range(12)))
            codes = sorted(status for status, _, _ in answers)
            self.assertIn(200, codes)
            self.assertIn(503, codes)
            self.assertEqual(set(codes), {200, 503})
            for status, headers, data in answers:
                if status == 503:
                    self.assertIn("busy", json.loads(data)["message"])
                    self.assertEqual(headers.get("Retry-After"), "1")
                else:
                    self.assertGreater(wav_samples(data), 0)

    def test_no_queue_still_serves_a_free_worker(self):
        with ServerProcess(server_binary(), "--workers", "1", "--queue", "0") as server:
            for _ in range(3):
                self.assertEqual(server.post("/synthesize", {"phonetic": SENTENCE})[0], 200)

    def test_a_client_that_stops_sending_is_cut_off(self):
        with ServerProcess(server_binary(), "--timeout", "1") as server:
            with socket.create_connection(("127.0.0.1", server.port), timeout=30) as stalled:
                stalled.sendall(b"POST /synthesize HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{")
                # Others are served meanwhile.
                self.assertEqual(server.get("/health")[0], 200)
                answer = b""
                while chunk := stalled.recv(65536):
                    answer += chunk
            # The connection was closed by the server, not by the 30 s limit
            # here (which would have raised), after a 408.
            self.assertTrue(answer.startswith(b"HTTP/1.1 408 "), answer[:100])
            self.assertIn(b"Connection: close", answer)
            self.assertNotIn(b"Keep-Alive", answer)

    def test_a_header_too_large_is_431_and_closed(self):
        with ServerProcess(server_binary()) as server:
            with socket.create_connection(("127.0.0.1", server.port), timeout=30) as connection:
                connection.sendall(b"GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + b"a" * 100000 + b"\r\n\r\n")
                answer = b""
                while chunk := connection.recv(65536):
                    answer += chunk
        self.assertTrue(answer.startswith(b"HTTP/1.1 431 "), answer[:100])
        self.assertIn(b"Connection: close", answer)
        self.assertTrue(json.loads(answer.split(b"\r\n\r\n", 1)[1])["message"])

    def test_start_up_messages(self):
        # A voice folder that is not there is named; an empty --host is refused.
        server = ServerProcess(server_binary(), "--voices", "/nonexistent").start()
        server.stop_cleanly()
        self.assertIn("--voices /nonexistent: no such folder", server.errors)
        result = subprocess.run([server_binary(), "--host", ""], capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--host", result.stderr)

    def test_stop_and_restart_on_the_same_port(self):
        server = ServerProcess(server_binary()).start()
        port = server.port
        self.assertEqual(server.get("/health")[0], 200)
        self.assertEqual(server.stop(), 0)
        with self.assertRaises(OSError):
            socket.create_connection(("127.0.0.1", port), timeout=2).close()
        with ServerProcess(server_binary(), port=port) as again:
            self.assertEqual(again.port, port)
            # A second server cannot take a port that one is listening on,
            # and says why.
            with self.assertRaisesRegex(RuntimeError, "cannot listen on 127.0.0.1 port %d: Address already in use" % port):
                ServerProcess(server_binary(), port=port).start()
            status, _, wav = again.post("/synthesize", {"phonetic": SENTENCE})
            self.assertEqual(status, 200)
            self.assertGreater(wav_samples(wav), 0)


if __name__ == "__main__":
    unittest.main()
