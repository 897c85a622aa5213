// TBufStream on real files: open modes, buffer boundaries, the end of the
// file, and failures reported by DOS.
#include "tv/objects/buf_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "dos/file_io.h"
#include "io/faulty_file_system.h"
#include "tests/dos/temp_dir.h"
#include "tv/objects/memory_stream.h"

namespace {

// Runs buffered streams on a file in a temporary directory and checks the result against the bytes
// that are really on disk. Most buffers are smaller than the data, so reads and writes cross their
// edges. Many streams live in an inner block: leaving it destroys the stream and brings its
// buffered bytes to the file before the file is read back. For write and close errors a faulty
// file system is put in place for the length of such a block.
class BufStreamTest : public ::testing::Test {
 protected:
  // Must stay in front of the file name, whose initializer uses it.
  TTempDir dir;
  std::string file = dir / "data.bin";
};

TEST_F(BufStreamTest, OpeningFailures) {
  {
    WriteFileBytes(file, "x");
    TBufStream stream(RealFileSystem(), file, stOpenRead, 0);
    EXPECT_EQ(stream.Status, stInitError);
    EXPECT_EQ(stream.ErrorInfo, 0) << "a buffer size of 0";
  }
  {
    TBufStream stream(RealFileSystem(), dir / "missing", stOpenRead, 1024);
    EXPECT_EQ(stream.Status, stInitError);
    EXPECT_EQ(stream.ErrorInfo, dosFileNotFound);
    EXPECT_EQ(stream.ReadU16(), 0);
  }
  {
    ::chmod(file.c_str(), 0444);
    TBufStream stream(RealFileSystem(), file, stOpen, 1024);
    EXPECT_EQ(stream.Status, stInitError);
    EXPECT_EQ(stream.ErrorInfo, dosAccessDenied);
  }
}

// A stream on a handle the caller opened and checked reads as one opened
// by name, and owns the handle: it closes it, also when it refuses a
// buffer size of 0.
TEST_F(BufStreamTest, AStreamOnAnOpenHandleOwnsIt) {
  WriteFileBytes(file, "\x01\x02\x03");
  for (const size_t bufferSize : {size_t{0}, size_t{2}}) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
      TBufStream stream(RealFileSystem(), fd, bufferSize);
      if (bufferSize == 0) {
        EXPECT_EQ(stream.Status, stInitError);
      } else {
        EXPECT_EQ(stream.ReadU16(), 0x0201);
        EXPECT_EQ(stream.Status, stOk);
      }
    }
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "closed with the stream";
  }
}

// Writing and reading back through buffers smaller than the data, and of
// every size around the record lengths, gives the bytes a memory stream gives.
TEST_F(BufStreamTest, BuffersOfAnySizeGiveTheSameBytes) {
  auto writeAll = [](TStream& stream) {
    for (int i = 0; i < 50; ++i) {
      stream.WriteStr(std::string(static_cast<size_t>(i), static_cast<char>('a' + i % 26)));
      stream.WriteI16(static_cast<int16_t>(-i));
    }
  };
  TMemoryStream expected;
  writeAll(expected);
  for (size_t bufferSize : {1u, 2u, 3u, 7u, 64u, 1024u, 100000u}) {
    {
      TBufStream out(RealFileSystem(), file, stCreate, bufferSize);
      writeAll(out);
      out.Close();
      EXPECT_EQ(out.Status, stOk);
    }
    EXPECT_EQ(ReadFileBytes(file), expected.Bytes()) << bufferSize;
    TBufStream in(RealFileSystem(), file, stOpenRead, bufferSize);
    EXPECT_EQ(in.GetSize(), static_cast<int64_t>(expected.Bytes().size()));
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(StrOf(in.ReadStr().get()).size(), static_cast<size_t>(i));
      EXPECT_EQ(in.ReadI16(), -i);
    }
    EXPECT_EQ(in.Status, stOk) << bufferSize;
  }
}

TEST_F(BufStreamTest, ReadPastTheEndZeroFillsAndSetsReadError) {
  WriteFileBytes(file, "abc");
  TBufStream stream(RealFileSystem(), file, stOpenRead, 2);
  char buffer[5] = {'z', 'z', 'z', 'z', 'z'};
  stream.Read(buffer, 5);
  EXPECT_EQ(std::string(buffer, 5), std::string(5, '\0'));
  EXPECT_EQ(stream.Status, stReadError);
  EXPECT_EQ(stream.ErrorInfo, 0);
}

TEST_F(BufStreamTest, OpenKeepsTheLengthAndCreateEmpties) {
  WriteFileBytes(file, "0123456789");
  {
    TBufStream stream(RealFileSystem(), file, stOpen, 4);
    EXPECT_EQ(stream.GetPos(), 0);
    stream.Write("AB", 2);
    stream.Seek(8);
    EXPECT_EQ(stream.ReadU8(), '8');
    stream.Seek(5);
    stream.Write("x", 1);
  }
  EXPECT_EQ(ReadFileBytes(file), "AB234x6789");
  { TBufStream stream(RealFileSystem(), file, stCreate, 4); }
  EXPECT_EQ(ReadFileBytes(file), "");
}

// Reads after the first take the rest of the buffer at once; positions,
// writes and seeks in between must see where those reads left off.
TEST_F(BufStreamTest, ReadsFromTheBufferKeepPositionsWritesAndSeeksRight) {
  WriteFileBytes(file, "0123456789");
  {
    TBufStream stream(RealFileSystem(), file, stOpen, 8);
    EXPECT_EQ(stream.ReadU8(), '0');
    EXPECT_EQ(stream.ReadU16(), '1' | ('2' << 8));
    EXPECT_EQ(stream.GetPos(), 3);
    stream.Write("AB", 2);  // over 3 and 4, which the buffer held as read
    EXPECT_EQ(stream.GetPos(), 5);
    EXPECT_EQ(stream.ReadU8(), '5');
    stream.Seek(3);
    EXPECT_EQ(stream.ReadU8(), 'A') << "the written bytes, not the buffer's old ones";
    EXPECT_EQ(stream.ReadU8(), 'B');
    char rest[5] = {};
    stream.Read(rest, 5);  // across the end of the buffer
    EXPECT_EQ(std::string(rest, 5), "56789");
    EXPECT_EQ(stream.GetPos(), 10);
    EXPECT_EQ(stream.Status, stOk);
    EXPECT_EQ(stream.ReadU8(), 0);
    EXPECT_EQ(stream.Status, stReadError);
    EXPECT_EQ(stream.GetPos(), 10) << "a failed read does not move";
  }
  EXPECT_EQ(ReadFileBytes(file), "012AB56789");
}

TEST_F(BufStreamTest, WriteFailuresReachTheStatus) {
  WriteFileBytes(file, "");
  {
    TFaultyFileSystem files(TFileFaults{.DiskFull = true});
    TBufStream stream(files, file, stOpen, 8);
    stream.Write("0123456789", 10);
    EXPECT_EQ(stream.Status, stWriteError) << "DOS wrote fewer bytes than it was given";
    EXPECT_EQ(stream.ErrorInfo, 0);
  }
  {
    TFaultyFileSystem files(TFileFaults{.FailWriteAfter = 0, .WriteErrno = EIO});
    TBufStream stream(files, file, stOpen, 8);
    stream.Write("0123", 4);
    stream.Flush();
    EXPECT_EQ(stream.Status, stError);
    EXPECT_EQ(stream.ErrorInfo, dosWriteFault);
  }
  {
    TFaultyFileSystem files(TFileFaults{.FailClose = EIO});
    TBufStream stream(files, file, stOpen, 8);
    stream.Close();
    EXPECT_EQ(stream.Status, stError);
  }
}

TEST_F(BufStreamTest, LongFileNamesAreNotCut) {
  std::string deep = dir.Path();
  while (deep.size() < 200) {
    deep += "/directory-with-a-long-name";
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  const std::string name = deep + "/CLUB.DTA";
  {
    TBufStream stream(RealFileSystem(), name, stCreate, 1024);
    stream.WriteStr("kept");
    EXPECT_EQ(stream.Status, stOk);
  }
  EXPECT_EQ(ReadFileBytes(name), std::string("\x04kept"));
}

}  // namespace
