"""The package's status table is the library's: the codes of velmora2.h and
the words of the tools' table (tools/common/status_text.cpp), line by line."""
import os
import pickle
import re

import velmora2
from velmora2 import Status, Velmora2Error
from velmora2.status import MESSAGES, UNKNOWN_MESSAGE


def read(source_dir, *parts):
    with open(os.path.join(source_dir, *parts), encoding="utf-8") as file:
        return file.read()


def c_string(literal):
    return literal.replace('\\"', '"').replace("\\\\", "\\")


def test_codes_match_the_header(source_dir):
    header = read(source_dir, "include", "velmora2.h")
    codes = {name: int(value) for name, value in re.findall(r"\bVELMORA2_([A-Z_]+) = (\d+)", header)}
    assert len(codes) > 20
    assert codes == {status.name: status.value for status in Status}


def test_messages_match_the_tools_table(source_dir):
    table = read(source_dir, "tools", "common", "status_text.cpp")
    texts = {Status[name]: c_string(text)
             for name, text in re.findall(r'case VELMORA2_([A-Z_]+): return "((?:[^"\\]|\\.)*)";', table)}
    assert texts == MESSAGES
    assert re.search(r'default: return "%s";' % re.escape(UNKNOWN_MESSAGE), table)


def test_an_error_knows_its_code_and_crosses_processes():
    error = Velmora2Error(107)
    assert (error.code, error.message) == (Status.UNCLOSED_TAG, 'a "<" has no closing ">"')
    copy = pickle.loads(pickle.dumps(error))
    assert (type(copy), copy.code, copy.message, str(copy)) == \
        (Velmora2Error, error.code, error.message, 'status 107: a "<" has no closing ">"')
    unknown = Velmora2Error(4242)
    assert (unknown.code, unknown.message) == (4242, "unknown status")
    assert velmora2.message(0) == "success"


def test_the_version_is_the_projects(source_dir):
    project = re.search(r"project\(Velmora2 VERSION ([0-9.]+)", read(source_dir, "CMakeLists.txt"))
    assert velmora2.__version__ == project.group(1)
