// Two tiny DOS programs for the emulator runs, as .COM images (loaded at offset 100h):
// a stand-in ZEB that records what it was given, and a dump of the text screen, which
// shows what DOS printed (its error messages among it) without a display.
#pragma once

#include <cstdint>
#include <string>

namespace dosbox_test {

// ZEB.COM: appends to \STANDIN.LOG on the current drive (created on the first run)
//   TAIL[<the command tail exactly as DOS passed it>]<CR LF>DIR[<drive>:\<directory>]<CR LF>
inline std::string standin_zeb_com() {
  static const std::uint8_t kCode[] = {
      0xb8, 0x01, 0x3d,        // 100 mov ax,3D01h      open \STANDIN.LOG for writing
      0xba, 0x7f, 0x01,        // 103 mov dx,log_name
      0xcd, 0x21,              // 106 int 21h
      0x73, 0x0b,              // 108 jnc opened
      0xb4, 0x3c,              // 10A mov ah,3Ch        else create it
      0x31, 0xc9,              // 10C xor cx,cx
      0xba, 0x7f, 0x01,        // 10E mov dx,log_name
      0xcd, 0x21,              // 111 int 21h
      0x72, 0x60,              // 113 jc quit
      0x89, 0xc3,              // 115 opened: mov bx,ax
      0xb8, 0x02, 0x42,        // 117 mov ax,4202h      to its end
      0x31, 0xc9,              // 11A xor cx,cx
      0x31, 0xd2,              // 11C xor dx,dx
      0xcd, 0x21,              // 11E int 21h
      0xba, 0x8c, 0x01,        // 120 mov dx,tail_tag   "TAIL["
      0xb9, 0x05, 0x00,        // 123 mov cx,5
      0xe8, 0x51, 0x00,        // 126 call write
      0x8a, 0x0e, 0x80, 0x00,  // 129 mov cl,[80h]      the command tail's length
      0x30, 0xed,              // 12D xor ch,ch
      0xba, 0x81, 0x00,        // 12F mov dx,81h        and its characters
      0xe8, 0x45, 0x00,        // 132 call write
      0xb4, 0x19,              // 135 mov ah,19h        the current drive
      0xcd, 0x21,              // 137 int 21h
      0x04, 0x41,              // 139 add al,'A'
      0xa2, 0x98, 0x01,        // 13B mov [drive],al
      0xb4, 0x47,              // 13E mov ah,47h        its current directory
      0x30, 0xd2,              // 140 xor dl,dl
      0xbe, 0x9e, 0x01,        // 142 mov si,dir_buffer
      0xcd, 0x21,              // 145 int 21h
      0xbf, 0x9e, 0x01,        // 147 mov di,dir_buffer its length
      0x31, 0xc9,              // 14A xor cx,cx
      0x80, 0x3d, 0x00,        // 14C scan: cmp byte [di],0
      0x74, 0x04,              // 14F je scanned
      0x47,                    // 151 inc di
      0x41,                    // 152 inc cx
      0xeb, 0xf7,              // 153 jmp scan
      0x89, 0xcd,              // 155 scanned: mov bp,cx
      0xba, 0x91, 0x01,        // 157 mov dx,dir_tag    "]" CR LF "DIR[" and "X:\"
      0xb9, 0x0a, 0x00,        // 15A mov cx,10
      0xe8, 0x1a, 0x00,        // 15D call write
      0x89, 0xe9,              // 160 mov cx,bp
      0xba, 0x9e, 0x01,        // 162 mov dx,dir_buffer
      0xe8, 0x12, 0x00,        // 165 call write
      0xba, 0x9b, 0x01,        // 168 mov dx,end_tag    "]" CR LF
      0xb9, 0x03, 0x00,        // 16B mov cx,3
      0xe8, 0x09, 0x00,        // 16E call write
      0xb4, 0x3e,              // 171 mov ah,3Eh        close
      0xcd, 0x21,              // 173 int 21h
      0xb8, 0x00, 0x4c,        // 175 quit: mov ax,4C00h
      0xcd, 0x21,              // 178 int 21h
      0xb4, 0x40,              // 17A write: mov ah,40h (bx: the file)
      0xcd, 0x21,              // 17C int 21h
      0xc3,                    // 17E ret
  };
  std::string image(reinterpret_cast<const char*>(kCode), sizeof kCode);
  image += std::string("\\STANDIN.LOG", 13);  // 17F log_name, with its NUL
  image += "TAIL[";                           // 18C tail_tag
  image += "]\r\nDIR[";                       // 191 dir_tag
  image += "?:\\";                            // 198 drive
  image += "]\r\n";                           // 19B end_tag
  image += std::string(68, '\0');             // 19E dir_buffer
  return image;
}

// SCREEN.COM: appends the 4000 bytes of the 80x25 text screen (character, attribute)
// to \SCREENS.BIN on the current drive.
inline std::string screen_dump_com() {
  static const std::uint8_t kCode[] = {
      0xb8, 0x01, 0x3d,  // 100 mov ax,3D01h      open \SCREENS.BIN for writing
      0xba, 0x39, 0x01,  // 103 mov dx,name
      0xcd, 0x21,        // 106 int 21h
      0x73, 0x0b,        // 108 jnc opened
      0xb4, 0x3c,        // 10A mov ah,3Ch        else create it
      0x31, 0xc9,        // 10C xor cx,cx
      0xba, 0x39, 0x01,  // 10E mov dx,name
      0xcd, 0x21,        // 111 int 21h
      0x72, 0x1f,        // 113 jc quit
      0x89, 0xc3,        // 115 opened: mov bx,ax
      0xb8, 0x02, 0x42,  // 117 mov ax,4202h      to its end
      0x31, 0xc9,        // 11A xor cx,cx
      0x31, 0xd2,        // 11C xor dx,dx
      0xcd, 0x21,        // 11E int 21h
      0x1e,              // 120 push ds
      0xb8, 0x00, 0xb8,  // 121 mov ax,0B800h     the text screen
      0x8e, 0xd8,        // 124 mov ds,ax
      0x31, 0xd2,        // 126 xor dx,dx
      0xb9, 0xa0, 0x0f,  // 128 mov cx,4000
      0xb4, 0x40,        // 12B mov ah,40h
      0xcd, 0x21,        // 12D int 21h
      0x1f,              // 12F pop ds
      0xb4, 0x3e,        // 130 mov ah,3Eh        close
      0xcd, 0x21,        // 132 int 21h
      0xb8, 0x00, 0x4c,  // 134 quit: mov ax,4C00h
      0xcd, 0x21,        // 137 int 21h
  };
  std::string image(reinterpret_cast<const char*>(kCode), sizeof kCode);
  image += std::string("\\SCREENS.BIN", 13);  // 139 name, with its NUL
  return image;
}

// The rows of one dumped screen, blanks at their ends dropped, empty rows left out.
inline std::vector<std::string> screen_rows(const std::string& dump) {
  std::vector<std::string> rows;
  for (std::size_t r = 0; r + 1 < 26 && (r + 1) * 160 <= dump.size(); ++r) {
    std::string row;
    for (std::size_t c = 0; c < 80; ++c) row += dump[r * 160 + c * 2];
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

}  // namespace dosbox_test
