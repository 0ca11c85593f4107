using System;
using System.Collections.Generic;
namespace Demo.App
{
    [Serializable]
    public class Program : Base
    {
        public int Count { get; set; }
        public List<string> Names { get { return m_names; } }
        [Obsolete("use Run")]
        public static void Main(string[] args) { var s = @"}""{"; var t = $"{args.Length}"; }
        public T Max<T>(T a, T b) where T : IComparable<T> { return a; }
        public Program() : base(1) { }
    }
    public interface IShape { double Area(); }
    public record Person(string Name) { }
    enum Color { Red, Green }
}
